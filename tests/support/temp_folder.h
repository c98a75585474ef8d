/*
 * Gives each test its own directory under the system temp path; Path turns a bare name into a full
 * path there, which the static Bytes and Put expect.
 */
#pragma once
// A fresh folder per test for the file tests, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace pondrel::testing {

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized names contain slashes, which would nest folders: "Files/Save.Works/0"
        // becomes "Files_Save_Works_0".
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / ("pondrel_" + name + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        // A test may have made the folder read-only, which would block deleting its entries; only
        // the folder itself is reset, not its subfolders.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::size_t FileCount() const {
        // Counts direct entries, subfolders included, without descending.
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        // A missing file yields an empty string, just like an empty one.
        s << in.rdbuf();
        return s.str();
    }
    static void Put(const std::string& path, const std::string& bytes) {
        // The temporary stream closes at the semicolon, so the bytes are flushed before returning.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::filesystem::path dir_;
};

}  // namespace pondrel::testing
