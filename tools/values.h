#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

// Small value, memory and time routines.

// A point and a rectangle of 32-bit signed coordinates.
struct TPoint
{
    int32_t X = 0;
    int32_t Y = 0;
};

struct TRect
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

// Whether P lies in R, all four edges included; R may be given with its
// corners in either order.
bool IsPointInRect(TPoint P, TRect R);

// Copy Length bytes from Source to Destination (destination first); the
// blocks may overlap. Length <= 0 does nothing. The blocks must be valid for
// Length bytes.
void CopyMemory(void *Destination, const void *Source, int32_t Length);
void MoveMemory(void *Destination, const void *Source, int32_t Length);
// Set Length bytes from Destination on to 0 or to Fill; Length <= 0 does
// nothing.
void ZeroMemory(void *Destination, int32_t Length);
void FillMemory(void *Destination, int32_t Length, uint8_t Fill);

// Timeout clock. A timestamp is the local date and time in days since
// 1899-12-30 (the fraction being the time of day); 0 marks a timing that has
// not started. Intervals count in hundred-thousandths of a day (one unit is
// 0.864 seconds). The forms without a timestamp work on one shared
// timestamp, which has no lock.

// T := 0, so that the next Timeout starts a new timing.
void ResetTimeout(double &T);
void ResetTimeout();
// With T = 0, starts the timing (T := now) and gives False. Otherwise gives
// True when T + Interval / 100000 lies strictly before now, and then sets T
// back to 0.
bool Timeout(double &T, double Interval);
bool Timeout(double Interval);

// Returns once more than Interval / 100000 days have passed. With
// ProcessMessages the application's pending events are processed once per
// turn of the wait (so other handlers may run meanwhile; call it on the GUI
// thread); without it the wait is busy.
void Delay(double Interval, bool ProcessMessages);

// A dynamically typed value: an integer, a real number or a text.
using TVariant = std::variant<int64_t, double, std::string>;

// Value clamped first to Min (when Value < Min), then to Max (when the
// working value > Max); so with Min > Max the result is Max. The result
// keeps the kind of whichever value it came from. Numbers compare
// numerically whatever their kind, texts byte for byte; a text compared with
// a number is read as a number, and std::runtime_error is thrown when it is
// not one.
TVariant MinMax(const TVariant &Value, const TVariant &Min, const TVariant &Max);

// The same clamp for three numbers of one type.
template <class T>
    requires std::is_arithmetic_v<T>
T MinMax(T Value, T Min, T Max)
{
    T v = Value;
    if (v < Min)
        v = Min;
    if (v > Max)
        v = Max;
    return v;
}

// Reads Value's decimal digits as digits of Base: d0 + d1*Base + d2*Base^2
// + ..., from the last digit. No digit is checked against Base; the sum
// wraps in 32-bit arithmetic. Value <= 0 gives 0. (Tar headers: octal
// fields read as decimal numbers, Base 8.)
int32_t NumToDec(int32_t Value, int32_t Base);
