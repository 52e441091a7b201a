#pragma once

#include <cstdint>
#include <initializer_list>

// A small set over an enumeration (shift states, message-box buttons, dialog
// and listing options), stored in the unsigned integer B. Member k is bit k
// of Bits(), so a set whose enumeration follows a fixed order has fixed
// numeric values.
template <class E, class B = std::uint32_t>
class TSet
{
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items)
    {
        for (E e : items)
            bits_ |= bit(e);
    }
    static constexpr TSet FromBits(B bits)
    {
        TSet s;
        s.bits_ = bits;
        return s;
    }

    constexpr bool Contains(E e) const { return (bits_ & bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr B Bits() const { return bits_; }
    constexpr TSet &Include(E e)
    {
        bits_ |= bit(e);
        return *this;
    }
    constexpr TSet &Exclude(E e)
    {
        bits_ = B(bits_ & ~bit(e));
        return *this;
    }

    constexpr bool operator==(const TSet &) const = default;
    // Union, difference and intersection.
    constexpr TSet operator+(TSet o) const { return FromBits(B(bits_ | o.bits_)); }
    constexpr TSet operator-(TSet o) const { return FromBits(B(bits_ & ~o.bits_)); }
    constexpr TSet operator*(TSet o) const { return FromBits(B(bits_ & o.bits_)); }
    constexpr TSet operator+(E e) const { return FromBits(B(bits_ | bit(e))); }
    constexpr TSet operator-(E e) const { return FromBits(B(bits_ & ~bit(e))); }

private:
    static constexpr B bit(E e) { return B(B(1) << static_cast<unsigned>(e)); }
    B bits_ = 0;
};
