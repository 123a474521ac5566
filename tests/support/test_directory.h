// A directory of files that one test writes for itself: made afresh for the
// running test and named after it (the open-file dialog makes a chosen
// file's directory the current one, which then cannot be removed at once),
// removed when the test ends.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "image_fixtures.h"

namespace qv::fixtures {

class TestDirectory {
public:
    explicit TestDirectory(const std::string& prefix)
        : path_(std::filesystem::temp_directory_path() /
                (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_);
    }
    ~TestDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestDirectory(const TestDirectory&) = delete;
    TestDirectory& operator=(const TestDirectory&) = delete;

    // The path of a file in it, written or not.
    std::string PathOf(const std::string& name) const { return (path_ / name).string(); }
    // Writes the file and returns its path.
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const std::string path = PathOf(name);
        EXPECT_TRUE(WriteFile(path, bytes)) << path;
        return path;
    }

private:
    std::filesystem::path path_;
};

}  // namespace qv::fixtures
