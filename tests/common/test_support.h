#pragma once

#include <string>

// Paths the build gives the tests.
inline std::string testDataPath(const std::string &name)
{
    return std::string(PELLIX_TEST_DATA) + "/" + name;
}
