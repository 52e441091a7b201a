#pragma once

#include <cstdint>
#include <initializer_list>

// A small set over an enumeration of at most 32 members (shift states,
// message-box buttons, dialog options). Member k is bit k of Bits(), so a
// set whose enumeration follows a fixed order has fixed numeric values.
template <class E>
class TSet
{
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items)
    {
        for (E e : items)
            bits_ |= bit(e);
    }
    static constexpr TSet FromBits(std::uint32_t bits)
    {
        TSet s;
        s.bits_ = bits;
        return s;
    }

    constexpr bool Contains(E e) const { return (bits_ & bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr std::uint32_t Bits() const { return bits_; }
    constexpr TSet &Include(E e)
    {
        bits_ |= bit(e);
        return *this;
    }
    constexpr TSet &Exclude(E e)
    {
        bits_ &= ~bit(e);
        return *this;
    }

    constexpr bool operator==(const TSet &) const = default;
    // Union, difference and intersection.
    constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
    constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }

private:
    static constexpr std::uint32_t bit(E e) { return std::uint32_t(1) << static_cast<unsigned>(e); }
    std::uint32_t bits_ = 0;
};
