#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

class QImage;
struct DashStrip;
struct Hatch;
struct NameMasks;
struct StoredFit;

// Values that depend on nothing but their key, kept from paint to paint and
// shared by the bands of a paint, which ask from several threads. Within a
// budget of Cost (1 for each value, unless a cost is given): beyond it the
// least recently used go first, though never the newest. A value is made
// outside the lock, so that a band making one never holds up the others
// but those that want the same value, which wait for it. Bands look values
// up side by side: a look-up shares the lock with the others and only
// stamps the value with the time of its use, and the values are put in the
// order of their use when one must go.
template <typename T>
class KeptStore
{
public:
    using CostOf = std::size_t (*)(const T &);

    explicit KeptStore(std::size_t budget, CostOf costOf = nullptr) : budget_(budget), costOf_(costOf) {}

    // The value kept for Key, made by Make when there is none. While one
    // band makes a value, others that ask for it wait for it rather than
    // make it too: some values (the masks of a name as large as the
    // canvas) cost seconds to make.
    template <typename Make>
    std::shared_ptr<const T> get(const std::string &key, Make make)
    {
        if (std::shared_ptr<const T> found = find(key))
            return found;
        std::shared_ptr<Making> making;
        bool maker = false;
        {
            const std::lock_guard lock(makingMutex_);
            auto [at, added] = making_.try_emplace(key);
            if (added)
                at->second = std::make_shared<Making>();
            making = at->second;
            maker = added;
        }
        if (!maker) {
            std::unique_lock lock(making->Mutex);
            making->Done.wait(lock, [&] { return making->Finished; });
            if (making->Value)
                return making->Value;
            lock.unlock();
            return get(key, make);  // its maker failed: ask again, perhaps to make it here
        }
        std::shared_ptr<const T> value;
        try {
            value = find(key);  // made and kept since it was looked for
            if (!value)
                value = add(key, std::make_shared<const T>(make()));
        } catch (...) {
            finishMaking(key, making, nullptr);
            throw;
        }
        finishMaking(key, making, value);
        return value;
    }

    // The value kept for Key, now the most recently used; null when none.
    std::shared_ptr<const T> find(const std::string &key)
    {
        const std::shared_lock lock(mutex_);
        const auto found = index_.find(key);
        if (found == index_.end())
            return nullptr;
        found->second.Used.store(++clock_, std::memory_order_relaxed);
        return found->second.Value;
    }

    // Keeps Value for Key, unless one is kept already; gives the one kept.
    std::shared_ptr<const T> add(const std::string &key, std::shared_ptr<const T> value)
    {
        const std::size_t cost = costOf_ ? costOf_(*value) : 1;
        const std::unique_lock lock(mutex_);
        const auto [at, added] = index_.try_emplace(key);
        Entry &entry = at->second;
        if (!added)
            return entry.Value;
        entry.Value = std::move(value);
        entry.Cost = cost;
        entry.Ordered = ++clock_;
        entry.Used.store(entry.Ordered, std::memory_order_relaxed);
        order_.emplace(entry.Ordered, &*at);
        total_ += cost;
        // The newest was used last of all, so it goes only when it is alone.
        while (total_ > budget_ && index_.size() > 1) {
            const auto oldest = order_.begin();
            auto *const kept = oldest->second;
            const uint64_t used = kept->second.Used.load(std::memory_order_relaxed);
            order_.erase(oldest);
            if (used != kept->second.Ordered) {  // used since it was put in order
                kept->second.Ordered = used;
                order_.emplace(used, kept);
                continue;
            }
            total_ -= kept->second.Cost;
            index_.erase(kept->first);
        }
        return entry.Value;
    }

    void clear()
    {
        const std::unique_lock lock(mutex_);
        order_.clear();
        index_.clear();
        total_ = 0;
    }

    // How many values are kept, and their cost.
    std::size_t size() const
    {
        const std::shared_lock lock(mutex_);
        return index_.size();
    }
    std::size_t cost() const
    {
        const std::shared_lock lock(mutex_);
        return total_;
    }

private:
    // A value being made, and those waiting for it.
    struct Making
    {
        std::mutex Mutex;
        std::condition_variable Done;
        bool Finished = false;
        std::shared_ptr<const T> Value;  // null when its making failed
    };

    void finishMaking(const std::string &key, const std::shared_ptr<Making> &making, std::shared_ptr<const T> value)
    {
        {
            const std::lock_guard lock(makingMutex_);
            making_.erase(key);
        }
        {
            const std::lock_guard lock(making->Mutex);
            making->Finished = true;
            making->Value = std::move(value);
        }
        making->Done.notify_all();
    }

    struct Entry
    {
        std::shared_ptr<const T> Value;
        std::size_t Cost = 0;
        uint64_t Ordered = 0;            // its place in order_
        std::atomic<uint64_t> Used = 0;  // when it was used last
    };
    using Index = std::unordered_map<std::string, Entry>;

    const std::size_t budget_;
    const CostOf costOf_;
    Index index_;
    std::map<uint64_t, typename Index::value_type *> order_;  // by when used, as last put in order
    std::atomic<uint64_t> clock_ = 0;
    std::size_t total_ = 0;
    mutable std::shared_mutex mutex_;
    std::mutex makingMutex_;
    std::unordered_map<std::string, std::shared_ptr<Making>> making_;  // by key
};

// A key made of the bytes of plain values, and of the values of vectors of
// them.
template <typename... Values>
std::string storeKey(const Values &...values)
{
    std::string key;
    auto append = [&key](const auto &value) {
        using V = std::decay_t<decltype(value)>;
        if constexpr (std::is_arithmetic_v<V> || std::is_enum_v<V>) {
            key.append(reinterpret_cast<const char *>(&value), sizeof value);
        } else {
            const std::size_t n = value.size();
            key.append(reinterpret_cast<const char *>(&n), sizeof n);
            key.append(reinterpret_cast<const char *>(value.data()), n * sizeof(typename V::value_type));
        }
    };
    (append(values), ...);
    return key;
}

std::size_t maskBytes(const NameMasks &masks);

// Everything the canvas keeps from paint to paint, with its budgets.
// Hatches, dash and dot strips are few for any skin (a few colours and
// pens, one canvas size); fits are small and many, one for each name and
// font (and width, for a name cut short); masks, one for each name and
// font, take a few kilobytes in small type and far more in large type, so
// their budget is in bytes, counting all that their vectors hold.
struct PaintStores
{
    static constexpr std::size_t kMostFits = std::size_t(1) << 14;
    static constexpr std::size_t kMostMaskBytes = std::size_t(64) << 20;
    static constexpr std::size_t kMostHatches = 16;
    static constexpr std::size_t kMostDashStrips = 64;
    static constexpr std::size_t kMostDotStrips = 16;

    KeptStore<StoredFit> Fits{kMostFits};                   // which text of a name fits a width
    KeptStore<NameMasks> Masks{kMostMaskBytes, maskBytes};  // names drawn once
    KeptStore<Hatch> Hatches{kMostHatches};                 // the diagonal cross hatch, by colour
    KeptStore<DashStrip> DashStrips{kMostDashStrips};       // dashed lines as long as the canvas
    KeptStore<QImage> DotStrips{kMostDotStrips};            // rows of grid dots

    // Forgets everything kept: the next paint starts cold.
    void clear();
};

// The stores of every paint.
PaintStores &paintStores();
