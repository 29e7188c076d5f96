#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh directory per test, removed with everything in it afterwards.
class TempDirTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tqutil-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // name in UTF-8.
    std::filesystem::path file(const std::string& name) const { return dir_ / name; }
    // The directory (ASCII) and a wide name.
    std::wstring widePath(const std::wstring& name) const
    {
        const std::string dir = dir_.string();
        return std::wstring(dir.begin(), dir.end()) + L"/" + name;
    }

    void write(const std::string& name, const std::string& content) const
    {
        std::ofstream(file(name), std::ios::binary) << content;
    }

private:
    std::filesystem::path dir_;
};
