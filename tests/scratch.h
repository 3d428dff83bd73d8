#pragma once

// A folder of a test's own under the tests' temporary folder, whoever
// else runs tests on the machine (another user's files of the same name
// cannot be overwritten), removed at the end. dir is empty when none
// could be made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

struct scratch {
    std::string dir = testing::TempDir() + "roots-test.XXXXXX";
    scratch()
    {
        if (!mkdtemp(dir.data()))
            dir.clear();
    }
    ~scratch()
    {
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;
};
