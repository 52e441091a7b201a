#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string_view>

// A set of byte values 0..255, used above all as the separator set of the
// field routines. Passed by value.
class TCharSet
{
public:
    TCharSet() = default;
    // Every byte of the text is a member; the length is explicit, so a NUL
    // byte can be a member too.
    TCharSet(std::string_view chars)
    {
        for (char c : chars)
            bits_.set(static_cast<unsigned char>(c));
    }
    TCharSet(const char *chars) : TCharSet(std::string_view(chars)) {}
    TCharSet(std::initializer_list<char> chars)
    {
        for (char c : chars)
            bits_.set(static_cast<unsigned char>(c));
    }
    // The bytes First..Last inclusive.
    static TCharSet Range(unsigned char first, unsigned char last)
    {
        TCharSet s;
        for (unsigned v = first; v <= last; ++v)
            s.bits_.set(v);
        return s;
    }

    bool Contains(char c) const { return bits_.test(static_cast<unsigned char>(c)); }
    bool Contains(unsigned char c) const { return bits_.test(c); }
    bool Contains(int c) const { return c >= 0 && c < 256 && bits_.test(static_cast<unsigned>(c)); }
    void Include(unsigned char c) { bits_.set(c); }
    void Exclude(unsigned char c) { bits_.reset(c); }
    bool Empty() const { return bits_.none(); }

    TCharSet operator+(const TCharSet &o) const { TCharSet r; r.bits_ = bits_ | o.bits_; return r; }
    TCharSet operator-(const TCharSet &o) const { TCharSet r; r.bits_ = bits_ & ~o.bits_; return r; }
    TCharSet operator*(const TCharSet &o) const { TCharSet r; r.bits_ = bits_ & o.bits_; return r; }
    bool operator==(const TCharSet &o) const { return bits_ == o.bits_; }

private:
    std::bitset<256> bits_;
};

// The same kind of set over byte values taken as numbers.
using TByteSet = TCharSet;
// One-element arrays of bytes and characters, declared for callers' use.
using TByteArray = std::uint8_t[1];
using TCharArray = char[1];
