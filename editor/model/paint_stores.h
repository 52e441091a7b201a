#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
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
// outside the lock, so that a band making one never holds up the others;
// when two bands make the same value at once, one of the two is kept and
// both get it.
template <typename T>
class KeptStore
{
public:
    using CostOf = std::size_t (*)(const T &);

    explicit KeptStore(std::size_t budget, CostOf costOf = nullptr) : budget_(budget), costOf_(costOf) {}

    template <typename Make>
    std::shared_ptr<const T> get(const std::string &key, Make make)
    {
        if (std::shared_ptr<const T> found = find(key))
            return found;
        return add(key, std::make_shared<const T>(make()));
    }

    // The value kept for Key, now the most recently used; null when none.
    std::shared_ptr<const T> find(const std::string &key)
    {
        const std::lock_guard lock(mutex_);
        const auto found = index_.find(key);
        if (found == index_.end())
            return nullptr;
        used_.splice(used_.begin(), used_, found->second);
        return found->second->Value;
    }

    // Keeps Value for Key, unless one is kept already; gives the one kept.
    std::shared_ptr<const T> add(const std::string &key, std::shared_ptr<const T> value)
    {
        const std::size_t cost = costOf_ ? costOf_(*value) : 1;
        const std::lock_guard lock(mutex_);
        if (const auto found = index_.find(key); found != index_.end())
            return found->second->Value;
        used_.push_front({key, value, cost});
        index_.emplace(key, used_.begin());
        total_ += cost;
        while (total_ > budget_ && used_.size() > 1) {
            total_ -= used_.back().Cost;
            index_.erase(used_.back().Key);
            used_.pop_back();
        }
        return value;
    }

    void clear()
    {
        const std::lock_guard lock(mutex_);
        index_.clear();
        used_.clear();
        total_ = 0;
    }

    // How many values are kept, and their cost.
    std::size_t size() const
    {
        const std::lock_guard lock(mutex_);
        return used_.size();
    }
    std::size_t cost() const
    {
        const std::lock_guard lock(mutex_);
        return total_;
    }

private:
    struct Entry
    {
        std::string Key;
        std::shared_ptr<const T> Value;
        std::size_t Cost;
    };

    const std::size_t budget_;
    const CostOf costOf_;
    std::list<Entry> used_;  // the most recently used first
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
    std::size_t total_ = 0;
    mutable std::mutex mutex_;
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
// pens, one canvas size); fits are small and many, one for each name, font
// and width; masks are large, so their budget is in bytes.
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
