#pragma once

#include <stdexcept>
#include <string_view>

// Raised for a mask with a malformed character set.
class EMaskError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Whether the whole of Name matches the wildcard Mask, letter case (ASCII)
// ignored. "*" matches any run of bytes, also an empty one and dots
// included; "?" exactly one byte; "[...]" one byte out of a set of single
// bytes and ranges such as "a-z", inverted by a "!" directly after "[";
// any other byte itself. There is no special case for "*.*". An empty mask
// matches nothing. Throws EMaskError when a set is empty or lacks its "]",
// whatever the name.
bool MatchesMask(std::string_view Name, std::string_view Mask);
