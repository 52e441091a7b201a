/*
 * Checks the helpers from tools/values.h: point-in-rectangle testing, the raw memory routines, the
 * Timeout clock and its shared form, Delay, MinMax over plain ints and TVariant, and NumToDec.
 * Most tests are tables of cases whose expected values carry the worked numbers. The Timeout and
 * Delay tests read the real clock, and Delay relies on a Qt event loop to deliver a queued single
 * shot.
 */
#include "tools/values.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace {

TEST(IsPointInRect, EdgesBelongAndCornersMayComeInEitherOrder)
{
    struct Case
    {
        TPoint p;
        TRect r;
        bool inside;
    } cases[] = {
        {{5, 5}, {0, 0, 5, 5}, true},    {{0, 0}, {0, 0, 5, 5}, true},     {{6, 5}, {0, 0, 5, 5}, false},
        {{5, -1}, {0, 0, 5, 5}, false},  {{3, 3}, {5, 5, 0, 0}, true},     {{3, 3}, {5, 0, 0, 5}, true},
        {{6, 3}, {5, 5, 0, 0}, false},   {{-2, -2}, {-1, -1, -3, -3}, true},
    };
    // Edges count as inside, and the rectangle may list its corners in either order: {5, 5, 0, 0}
    // and {5, 0, 0, 5} both hold 3,3, and {-1, -1, -3, -3} holds -2,-2.
    for (const Case &c : cases)
        EXPECT_EQ(IsPointInRect(c.p, c.r), c.inside)
            << c.p.X << "," << c.p.Y << " in " << c.r.Left << "," << c.r.Top << "," << c.r.Right << "," << c.r.Bottom;
}

TEST(MemoryRoutines, OverlappingCopiesKeepTheSourceBytes)
{
    std::array<char, 7> forward{'a', 'b', 'c', 'd', 'e', 'f', 'g'};
    // The four bytes abcd land on positions 1 to 4 even though the two areas overlap, giving
    // aabcdfg, so the source is read as it was before the copy.
    CopyMemory(forward.data() + 1, forward.data(), 4);
    EXPECT_EQ(std::string(forward.data(), 7), "aabcdfg");

    std::array<char, 7> backward{'a', 'b', 'c', 'd', 'e', 'f', 'g'};
    // Shifting bcde one place to the left gives bcdeefg, and the last three bytes are left
    // untouched.
    MoveMemory(backward.data(), backward.data() + 1, 4);
    EXPECT_EQ(std::string(backward.data(), 7), "bcdeefg");
}

TEST(MemoryRoutines, FillAndZeroWriteExactlyLengthBytes)
{
    std::array<unsigned char, 5> b{1, 2, 3, 4, 5};
    FillMemory(b.data() + 1, 3, 0xAB);
    EXPECT_EQ(b, (std::array<unsigned char, 5>{1, 0xAB, 0xAB, 0xAB, 5}));
    ZeroMemory(b.data(), 2);
    EXPECT_EQ(b, (std::array<unsigned char, 5>{0, 0, 0xAB, 0xAB, 5}));
}

TEST(MemoryRoutines, ZeroOrNegativeLengthChangesNothing)
{
    std::array<char, 3> b{'x', 'y', 'z'};
    const std::array<char, 3> src{'1', '2', '3'};
    // Negative lengths must be ignored rather than taken as huge sizes; -1 and -1000 are checked
    // alongside 0.
    for (int32_t length : {0, -1, -1000}) {
        CopyMemory(b.data(), src.data(), length);
        MoveMemory(b.data(), src.data(), length);
        ZeroMemory(b.data(), length);
        FillMemory(b.data(), length, 'q');
        EXPECT_EQ(std::string(b.data(), 3), "xyz") << length;
    }
}

TEST(Timeout, FirstCallStartsTheTimingAndTheRunOutResetsIt)
{
    double t = 0;
    EXPECT_FALSE(Timeout(t, 1));
    EXPECT_NE(t, 0);
    const double started = t;
    // A second call within the interval neither runs out nor restarts the timing.
    EXPECT_FALSE(Timeout(t, 1));
    EXPECT_EQ(t, started);
    // As if the timing had started 1.728 seconds (two units) ago.
    t -= 2.0 / 100000;
    // One interval unit is 864 ms, so a start two units back has run out. Running out clears t to
    // 0.
    EXPECT_TRUE(Timeout(t, 1));
    EXPECT_EQ(t, 0);
    EXPECT_FALSE(Timeout(t, 1)) << "the next call starts a new timing";
}

TEST(Timeout, ZeroIntervalRunsOutOnceTheClockMovesAndNegativeOnTheSecondCall)
{
    double t = 0;
    EXPECT_FALSE(Timeout(t, 0));
    QElapsedTimer guard;
    guard.start();
    bool ranOut = false;
    // With interval 0 the first call only starts the timing. Later calls run out as soon as the
    // clock has moved past the start, which the loop waits for, up to 5 s.
    while (!ranOut && guard.elapsed() < 5000)
        ranOut = Timeout(t, 0);
    EXPECT_TRUE(ranOut);

    double n = 0;
    EXPECT_FALSE(Timeout(n, -1));
    // A negative interval runs out on the first call after the start.
    EXPECT_TRUE(Timeout(n, -1));
}

TEST(Timeout, ResetStartsTheTimingAgain)
{
    double t = 0;
    Timeout(t, -1);
    ResetTimeout(t);
    EXPECT_EQ(t, 0);
    EXPECT_FALSE(Timeout(t, -1));

    // The overloads without t share one hidden timing. With -1 it runs out on the second call, and
    // the third call starts a new timing.
    ResetTimeout();
    EXPECT_FALSE(Timeout(-1));
    EXPECT_TRUE(Timeout(-1));
    EXPECT_FALSE(Timeout(-1));
    ResetTimeout();
    EXPECT_FALSE(Timeout(-1)) << "a reset makes the next shared call start again";
}

TEST(Delay, WaitsTheIntervalAndProcessesEventsOnlyWhenAsked)
{
    for (bool process : {true, false}) {
        bool delivered = false;
        QTimer::singleShot(0, [&delivered] { delivered = true; });
        QElapsedTimer clock;
        clock.start();
        Delay(0.01, process); // 8.64 ms
        // The clock behind Delay ticks in milliseconds.
        EXPECT_GE(clock.elapsed(), 7);
        // The single shot queued before Delay fires inside it only when process is true. Otherwise
        // the loop below delivers it, so the next pass starts clean.
        EXPECT_EQ(delivered, process);
        if (!delivered) {
            QElapsedTimer guard;
            guard.start();
            while (!delivered && guard.elapsed() < 5000)
                QCoreApplication::processEvents();
        }
    }
}

TEST(MinMax, ClampsWholeNumbersMinFirst)
{
    struct Case
    {
        int value, min, max, expected;
    } cases[] = {{-3, 0, 10, 0}, {15, 0, 10, 10}, {7, 0, 10, 7}, {0, 0, 10, 0}, {10, 0, 10, 10}, {5, 10, 0, 0}, {-5, 10, 0, 0}};
    // Min is applied first and max last, so when min exceeds max the result is max: 5 with min 10
    // and max 0 becomes 10 and then 0. The TVariant form returns an int64_t for int input.
    for (const Case &c : cases) {
        EXPECT_EQ(MinMax(c.value, c.min, c.max), c.expected) << c.value << " " << c.min << " " << c.max;
        EXPECT_EQ(MinMax(TVariant(c.value), TVariant(c.min), TVariant(c.max)), TVariant(int64_t(c.expected)));
    }
}

TEST(MinMax, ResultKeepsTheKindOfTheValueItCameFrom)
{
    struct Case
    {
        TVariant value, min, max, expected;
    } cases[] = {
        {2.5, int64_t(0), int64_t(10), 2.5},
        {int64_t(-3), 0.5, int64_t(10), 0.5},
        {int64_t(15), int64_t(0), 10.0, 10.0},
        {int64_t(3), 3.0, int64_t(10), int64_t(3)},
        {std::string("b"), std::string("a"), std::string("c"), std::string("b")},
        {std::string("B"), std::string("a"), std::string("c"), std::string("a")},
        {std::string("\xE9"), std::string("a"), std::string("z"), std::string("z")},
        {std::string(" 15 "), int64_t(0), int64_t(10), int64_t(10)},
        {std::string("+3"), int64_t(5), int64_t(10), int64_t(5)},
        {std::string("2.5"), int64_t(0), int64_t(10), std::string("2.5")},
        {int64_t(-1), std::string("0"), int64_t(10), std::string("0")},
    };
    // The result is whichever of value, min or max was chosen, in its own kind. Int 3 is not below
    // min 3.0, so it stays int64_t 3. Text that reads as a number, such as " 15 " or "+3", is
    // compared numerically and gives the bound 10 or 5. "B" is below "a" in byte order, so it
    // becomes "a".
    for (const Case &c : cases)
        EXPECT_EQ(MinMax(c.value, c.min, c.max), c.expected) << c.value.index();
}

TEST(MinMax, LargeIntegersCompareExactlyWithRealNumbers)
{
    const int64_t above = (int64_t(1) << 53) + 1;
    const double bound = 9007199254740992.0; // 2^53
    // As a double, 2^53+1 would round to 2^53 and equal the bound, but an exact comparison finds
    // it above and returns the bound. INT64_MAX, which is 2^63-1, likewise rounds to 2^63 as a
    // double, yet is below the min 2^63.
    EXPECT_EQ(MinMax(TVariant(above), TVariant(0.0), TVariant(bound)), TVariant(bound));
    EXPECT_EQ(MinMax(TVariant(-above), TVariant(-bound), TVariant(0.0)), TVariant(-bound));
    const double two63 = 9223372036854775808.0;
    EXPECT_EQ(MinMax(TVariant(INT64_MAX), TVariant(two63), TVariant(1e19)), TVariant(two63));
}

TEST(MinMax, TextThatIsNoNumberCannotBeComparedWithANumber)
{
    EXPECT_THROW(MinMax(TVariant(std::string("abc")), TVariant(int64_t(0)), TVariant(int64_t(1))),
                 std::runtime_error);
    // Empty text, a lone sign, two signs and trailing letters all fail to read as numbers.
    for (const char *text : {"", "+", "+-1", "1x"})
        EXPECT_THROW(MinMax(TVariant(int64_t(5)), TVariant(std::string(text)), TVariant(int64_t(1))), std::runtime_error)
            << text;
}

TEST(NumToDec, ReadsDecimalDigitsInTheBase)
{
    struct Case
    {
        int32_t value, base, expected;
    } cases[] = {
        {777, 8, 511},      {1010, 2, 10},     {19, 8, 17},       {0, 8, 0},
        {-5, 8, 0},         {123, 10, 123},    {1750, 8, 1000},   {2147483647, 10, 2147483647},
        {11, -2, -1},       {99, 0, 9},
        // 16^9 = 2^36 wraps to 0 in 32 bits.
        {1000000000, 16, 0}, {1000000001, 16, 1},
    };
    // Each decimal digit is taken as a digit in base: 1750 in base 8 is 512+448+40+0 = 1000.
    // Digits not below the base are accepted, so 19 in base 8 is 8+9 = 17. Base 0 keeps only the
    // last digit, so 99 gives 9. A negative base is used as given, so 11 in base -2 is -2+1 = -1,
    // and the value -5 gives 0.
    for (const Case &c : cases)
        EXPECT_EQ(NumToDec(c.value, c.base), c.expected) << c.value << " base " << c.base;
}

} // namespace
