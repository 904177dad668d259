// SPDX-License-Identifier: MIT
// The language server's project files: read once, and again only once
// changed on disk (size or modification time), unreadable ones included.

#include "korvax/project/projectcache.h"

#include "tests/support/scratchdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ProjectCache, AFileIsReadAgainOnlyOnceChanged)
{
    const korvaxtest::ScratchDir dir("korvax-projects-");
    const std::string path = dir.Write("korvax.json", R"({"constants": {"A": 1}})");
    korvaxproject::ProjectCache cache;
    std::string error;
    auto project = cache.Read(path, error);
    ASSERT_TRUE(project) << error;
    ASSERT_EQ(project->constants.size(), 1u);
    EXPECT_EQ(project->constants[0].second, 1);

    // Other bytes of the same size and time: still the file as read.
    const auto time = std::filesystem::last_write_time(path);
    dir.Write("korvax.json", R"({"constants": {"A": 2}})");
    std::filesystem::last_write_time(path, time);
    project = cache.Read(path, error);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->constants[0].second, 1);

    // Another time: read again.
    std::filesystem::last_write_time(path, time + std::chrono::seconds(1));
    project = cache.Read(path, error);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->constants[0].second, 2);

    // Broken, then mended: the message, then the project.
    dir.Write("korvax.json", "{");
    EXPECT_FALSE(cache.Read(path, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(cache.Read(path, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    dir.Write("korvax.json", R"({"constants": {"B": 7}})");
    std::filesystem::last_write_time(path, time + std::chrono::seconds(2));
    project = cache.Read(path, error);
    ASSERT_TRUE(project) << error;
    EXPECT_EQ(project->constants[0].first, "B");
}

} // namespace
