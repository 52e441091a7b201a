#include "tools/masks.h"

#include "tools/charset.h"

#include <string>
#include <vector>

namespace {

// One step of a compiled mask: a star, or the set of bytes that one name
// byte must belong to (with both letter cases already included).
struct Step
{
    bool star = false;
    TCharSet bytes;
};

unsigned char otherCase(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    return c;
}

void includeBothCases(TCharSet &set, unsigned char c)
{
    set.Include(c);
    set.Include(otherCase(c));
}

[[noreturn]] void fail(std::string_view mask, size_t at, const char *why)
{
    throw EMaskError("Invalid mask '" + std::string(mask) + "': the set at position " + std::to_string(at + 1) + " "
                     + why);
}

// Reads the set that starts with the "[" at Mask[at]; returns the position
// after its "]". A range whose first byte is above its last adds nothing; a
// "-" at either end of the set is an ordinary member.
size_t readSet(std::string_view mask, size_t at, TCharSet &set)
{
    size_t i = at + 1;
    bool invert = false;
    if (i < mask.size() && mask[i] == '!') {
        invert = true;
        ++i;
    }
    const size_t firstMember = i;
    while (i < mask.size() && mask[i] != ']') {
        const auto lo = static_cast<unsigned char>(mask[i]);
        if (i + 2 < mask.size() && mask[i + 1] == '-' && mask[i + 2] != ']') {
            const auto hi = static_cast<unsigned char>(mask[i + 2]);
            for (unsigned c = lo; c <= hi; ++c)
                includeBothCases(set, static_cast<unsigned char>(c));
            i += 3;
        } else {
            includeBothCases(set, lo);
            ++i;
        }
    }
    if (i >= mask.size())
        fail(mask, at, "has no closing ']'");
    if (i == firstMember)
        fail(mask, at, "is empty");
    if (invert)
        set = TCharSet::Range(0, 255) - set;
    return i + 1;
}

std::vector<Step> compile(std::string_view mask)
{
    std::vector<Step> steps;
    size_t i = 0;
    while (i < mask.size()) {
        Step step;
        const auto c = static_cast<unsigned char>(mask[i]);
        if (c == '*') {
            step.star = true;
            ++i;
        } else if (c == '?') {
            step.bytes = TCharSet::Range(0, 255);
            ++i;
        } else if (c == '[') {
            i = readSet(mask, i, step.bytes);
        } else {
            includeBothCases(step.bytes, c);
            ++i;
        }
        // A run of stars matches what one star matches.
        if (!(step.star && !steps.empty() && steps.back().star))
            steps.push_back(step);
    }
    return steps;
}

} // namespace

bool MatchesMask(std::string_view Name, std::string_view Mask)
{
    if (Mask.empty())
        return false;
    const std::vector<Step> steps = compile(Mask);
    // Greedy matching that, on a mismatch, lets the last star swallow one
    // more byte; every step but a star takes exactly one byte, so this finds
    // a match whenever one exists.
    size_t n = 0, s = 0;
    size_t starStep = steps.size(), starName = 0;
    while (n < Name.size()) {
        if (s < steps.size() && steps[s].star) {
            starStep = s++;
            starName = n;
        } else if (s < steps.size() && steps[s].bytes.Contains(Name[n])) {
            ++s;
            ++n;
        } else if (starStep < steps.size()) {
            s = starStep + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (s < steps.size() && steps[s].star)
        ++s;
    return s == steps.size();
}
