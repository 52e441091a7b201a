/*
 * Implements the value, memory and timeout routines. Every timeout form reads one clock, now(),
 * and the forms without a timestamp pass the single file-level timestamp. The variant MinMax rests
 * on compareValues: a text compared with a number becomes a number first, and mixed integers and
 * reals compare exactly through compareNumbers. NumToDec adds each decimal digit times a power of
 * Base reduced to 32 bits.
 */
#include "tools/values.h"

#include "tools/fields.h"

#include <QCoreApplication>
#include <QDateTime>

#include <charconv>
#include <cmath>
#include <compare>
#include <cstring>
#include <stdexcept>

namespace {

double sharedTimestamp = 0;

// The local date and time in days since 1899-12-30.
double now()
{
    static const QDate epoch(1899, 12, 30);
    const QDateTime t = QDateTime::currentDateTime();
    return static_cast<double>(epoch.daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

// Exact ordering of an integer and a real number (no rounding of the integer
// to the nearest double).
std::partial_ordering compareNumbers(int64_t i, double d)
{
    // 2^63 is exact as a double, so any d at or above it exceeds every int64 and any d below -2^63
    // lies under all of them.
    constexpr double two63 = 9223372036854775808.0;
    if (std::isnan(d))
        return std::partial_ordering::unordered;
    if (d >= two63)
        return std::partial_ordering::less;
    if (d < -two63)
        return std::partial_ordering::greater;
    // Truncation toward zero: with i = 2 and d = 2.5, t = 2, so the fraction 0.5 decides and 0 <=>
    // 0.5 gives less.
    const auto t = static_cast<int64_t>(d);
    if (i != t)
        return i <=> t;
    // Equal integer parts leave the fraction to decide: i = -3 and d = -3.25 give t = -3 and
    // fraction -0.25, so i is greater.
    return 0.0 <=> d - static_cast<double>(t);
}

// A text taken as a number: an integer when it is one, else a real number.
TVariant textAsNumber(const std::string &s)
{
    std::string_view t = trimBlanks(s);
    // from_chars takes no plus sign.
    if (t.size() > 1 && t.front() == '+' && t[1] != '-' && t[1] != '+')
        t.remove_prefix(1);
    const char *first = t.data();
    const char *last = t.data() + t.size();
    int64_t i = 0;
    auto ri = std::from_chars(first, last, i);
    // The integer parse comes first, so "12" stays an integer; with "1.5" it stops at the dot, and
    // the real parse takes over.
    if (ri.ec == std::errc() && ri.ptr == last)
        return i;
    double d = 0;
    auto rd = std::from_chars(first, last, d);
    // A blank text fails both parses and is thrown on.
    if (!t.empty() && rd.ec == std::errc() && rd.ptr == last)
        return d;
    throw std::runtime_error("Could not convert the text \"" + s + "\" to a number");
}

std::partial_ordering compareValues(const TVariant &a, const TVariant &b)
{
    const bool aText = std::holds_alternative<std::string>(a);
    const bool bText = std::holds_alternative<std::string>(b);
    if (aText && bText)
        return std::get<std::string>(a) <=> std::get<std::string>(b);
    if (aText)
        return compareValues(textAsNumber(std::get<std::string>(a)), b);
    if (bText)
        return compareValues(a, textAsNumber(std::get<std::string>(b)));
    if (const auto *ai = std::get_if<int64_t>(&a)) {
        if (const auto *bi = std::get_if<int64_t>(&b))
            return *ai <=> *bi;
        return compareNumbers(*ai, std::get<double>(b));
    }
    const double ad = std::get<double>(a);
    if (const auto *bi = std::get_if<int64_t>(&b))
        return 0 <=> compareNumbers(*bi, ad);
    return ad <=> std::get<double>(b);
}

// A power of Base, already rounded, reduced to 32 bits the way wrapping
// integer arithmetic would hold it.
uint32_t wrap32(double p)
{
    if (!std::isfinite(p))
        return 0;
    constexpr double two32 = 4294967296.0;
    // fmod keeps the sign of p, so a negative power (negative Base, odd exponent) is moved up by
    // 2^32: p = -8 gives 4294967288.
    double r = std::fmod(p, two32);
    if (r < 0)
        r += two32;
    return static_cast<uint32_t>(r);
}

} // namespace

bool IsPointInRect(TPoint P, TRect R)
{
    if (R.Left > R.Right)
        Switch(R.Left, R.Right);
    if (R.Top > R.Bottom)
        Switch(R.Top, R.Bottom);
    return R.Left <= P.X && P.X <= R.Right && R.Top <= P.Y && P.Y <= R.Bottom;
}

void CopyMemory(void *Destination, const void *Source, int32_t Length)
{
    if (Length > 0)
        std::memmove(Destination, Source, static_cast<size_t>(Length));
}

void MoveMemory(void *Destination, const void *Source, int32_t Length)
{
    CopyMemory(Destination, Source, Length);
}

void ZeroMemory(void *Destination, int32_t Length)
{
    FillMemory(Destination, Length, 0);
}

void FillMemory(void *Destination, int32_t Length, uint8_t Fill)
{
    if (Length > 0)
        std::memset(Destination, Fill, static_cast<size_t>(Length));
}

void ResetTimeout(double &T)
{
    T = 0;
}

void ResetTimeout()
{
    ResetTimeout(sharedTimestamp);
}

bool Timeout(double &T, double Interval)
{
    if (T == 0) {
        T = now();
        return false;
    }
    // Interval 100 is 0.001 day, which is 86.4 seconds after the timing started.
    if (T + Interval / 100000 < now()) {
        T = 0;
        return true;
    }
    return false;
}

bool Timeout(double Interval)
{
    return Timeout(sharedTimestamp, Interval);
}

void Delay(double Interval, bool ProcessMessages)
{
    double t = 0;
    // The first call only starts the timing, so the loop waits at least one full interval.
    while (!Timeout(t, Interval))
        if (ProcessMessages)
            QCoreApplication::processEvents();
}

TVariant MinMax(const TVariant &Value, const TVariant &Min, const TVariant &Max)
{
    TVariant v = Value;
    if (compareValues(v, Min) < 0)
        v = Min;
    if (compareValues(v, Max) > 0)
        v = Max;
    return v;
}

int32_t NumToDec(int32_t Value, int32_t Base)
{
    uint32_t sum = 0;
    int exponent = 0;
    // Value 755 with Base 8 gives 5*1 + 5*8 + 7*64 = 493. A Value of 0 or below skips the loop.
    for (int32_t v = Value; v > 0; v /= 10, ++exponent) {
        const auto digit = static_cast<uint32_t>(v % 10);
        // The unsigned sum makes an overflow wrap with defined results.
        sum += digit * wrap32(std::nearbyint(std::pow(static_cast<double>(Base), exponent)));
    }
    return static_cast<int32_t>(sum);
}
