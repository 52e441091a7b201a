#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Calls visit(line) for each line of T in order: a line ends at CR, LF or
// CR LF, and a break at the very end starts no further line.
template <class Visit>
void ForEachLine(std::string_view t, Visit &&visit)
{
    // The next CR and LF are each looked for once, from where the last
    // search left off, so that the scan stays linear.
    const std::size_t n = t.size();
    auto next = [&t](char c, std::size_t from) {
        const std::size_t at = t.find(c, from);
        return at == std::string_view::npos ? t.size() : at;
    };
    std::size_t start = 0, cr = next('\r', 0), lf = next('\n', 0);
    while (start < n) {
        if (cr < start)
            cr = next('\r', start);
        if (lf < start)
            lf = next('\n', start);
        std::size_t end = std::min(cr, lf);
        visit(t.substr(start, end - start));
        if (end < n && t[end] == '\r' && end + 1 < n && t[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

// A list of byte-string lines, each of which may carry an object pointer.
// The abstract form lets a routine fill any list through one interface (a
// plain TStringList, or a list box adapter that repaints once per update
// bracket). Objects are not owned by the list: whoever hangs a block on a
// line releases it (see StrsFreeObject). Blocks hung on lines are allocated
// with ::operator new(size) and released with ::operator delete.
class TStrings
{
public:
    virtual ~TStrings() = default;

    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string &s) = 0;
    virtual void *GetObject(int index) const = 0;
    virtual void PutObject(int index, void *object) = 0;
    virtual void InsertObject(int index, const std::string &s, void *object) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    // Update bracket: nested calls count; the list may defer its display
    // until the outermost EndUpdate.
    virtual void BeginUpdate() { ++updateCount_; }
    virtual void EndUpdate()
    {
        if (updateCount_ > 0)
            --updateCount_;
    }
    int UpdateCount() const { return updateCount_; }

    int Add(const std::string &s) { return AddObject(s, nullptr); }
    int AddObject(const std::string &s, void *object)
    {
        const int at = Count();
        InsertObject(at, s, object);
        return at;
    }
    void Insert(int index, const std::string &s) { InsertObject(index, s, nullptr); }
    // Index of the first line equal to S, letter case (ASCII) ignored; -1 if none.
    int IndexOf(const std::string &s) const;
    // The lines joined, each followed by "\n".
    std::string Text() const;
    // Replaces the lines by those of T, split at CR, LF or CR LF.
    void SetText(const std::string &t);
    void Assign(const TStrings &other);

private:
    int updateCount_ = 0;
};

// The plain in-memory list.
class TStringList : public TStrings
{
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> lines)
    {
        for (const auto &l : lines)
            Add(l);
    }

    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Get(int index) const override { return items_.at(check(index)).first; }
    void Put(int index, const std::string &s) override { items_.at(check(index)).first = s; }
    void *GetObject(int index) const override { return items_.at(check(index)).second; }
    void PutObject(int index, void *object) override { items_.at(check(index)).second = object; }
    void InsertObject(int index, const std::string &s, void *object) override;
    void Delete(int index) override;
    void Clear() override { items_.clear(); }

    const std::string &operator[](int index) const { return items_.at(check(index)).first; }

    // Reads the whole file; lines end at CR, LF or CR LF. Throws
    // std::runtime_error naming the file when it cannot be read.
    void LoadFromFile(const std::string &fileName);
    // Writes every line followed by "\n", replacing the file atomically: a
    // failed write leaves the old file whole. Throws std::runtime_error
    // naming the file on failure.
    void SaveToFile(const std::string &fileName) const;

private:
    // Throws std::out_of_range with the list-index message for a bad index.
    int check(int index) const;
    std::vector<std::pair<std::string, void *>> items_;
};
