#pragma once
// A path in the test temp folder that no other test process can share: checkouts side by side
// run the same tests at the same time, and two of them writing one screenshot break both.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace lm::testing {

inline std::string temp_file(const std::string& name) {
    return ::testing::TempDir() + std::to_string(::getpid()) + "-" + name;
}

} // namespace lm::testing
