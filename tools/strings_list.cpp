/*
 * Implements the shared TStrings operations on top of the abstract accessors, so that any list has
 * them, and the vector storage of TStringList. SetText and Assign clear and refill the list inside
 * one update bracket. Loading from and saving to a file go through SetText and Text.
 */
#include "tools/strings_list.h"

#include "tools/fields.h"
#include "tools/file_io.h"

#include <stdexcept>


int TStrings::IndexOf(const std::string &s) const
{
    for (int i = 0; i < Count(); ++i)
        if (sameTextAscii(Get(i), s))
            return i;
    return -1;
}

std::string TStrings::Text() const
{
    std::string t;
    for (int i = 0; i < Count(); ++i) {
        // Each line gets its own trailing newline, so lines "a" and "b" give "a\nb\n" and an empty
        // list gives the empty text.
        t += Get(i);
        t += '\n';
    }
    return t;
}

void TStrings::SetText(const std::string &t)
{
    BeginUpdate();
    Clear();
    ForEachLine(t, [this](std::string_view line) { Add(std::string(line)); });
    EndUpdate();
}

void TStrings::Assign(const TStrings &other)
{
    BeginUpdate();
    Clear();
    for (int i = 0; i < other.Count(); ++i)
        AddObject(other.Get(i), other.GetObject(i));
    EndUpdate();
}

int TStringList::check(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index (" + std::to_string(index) + ") out of bounds");
    return index;
}

void TStringList::InsertObject(int index, const std::string &s, void *object)
{
    // Count itself is a valid position here and appends; check would reject it, so the range test
    // is written out.
    if (index < 0 || index > Count())
        throw std::out_of_range("List index (" + std::to_string(index) + ") out of bounds");
    items_.insert(items_.begin() + index, {s, object});
}

void TStringList::Delete(int index)
{
    items_.erase(items_.begin() + check(index));
}

void TStringList::LoadFromFile(const std::string &fileName)
{
    SetText(FReadAll(fileName));
}

void TStringList::SaveToFile(const std::string &fileName) const
{
    FWriteAtomic(fileName, Text());
}
