/*
 * Pins the exact results of the base library: path splitting, 32-bit integer parsing, the
 * MFC-style exceptions and runtime classes, and the random source. The path and number tests run
 * tables of literal cases, the others look at one object or source directly. The random source is
 * program-wide state, so the test that replaces it also restores the default.
 */
#include "korvax/base/base.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

struct SplitCase {
    const char *path;
    const char *dir;
    const char *fname;
    const char *ext;
};

TEST(SplitPath, BothSeparatorsAndLastDot)
{
    const SplitCase cases[] = {
        {"a.per", "", "a", ".per"},
        {"dir/a.per", "dir/", "a", ".per"},
        {"dir\\sub\\a.per", "dir\\sub\\", "a", ".per"},
        {"d.x/a", "d.x/", "a", ""},
        {"/abs/a.b.per", "/abs/", "a.b", ".per"},
        {"mixed\\d/e\\f.txt", "mixed\\d/e\\", "f", ".txt"},
        {"", "", "", ""},
        {"dir/", "dir/", "", ""},
    };
    for (const auto &c : cases) {
        korvax::PathParts p = korvax::SplitPath(c.path);
        EXPECT_EQ(p.drive, "") << c.path;
        EXPECT_EQ(p.dir, c.dir) << c.path;
        EXPECT_EQ(p.fname, c.fname) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
        // Joined again, the parts give the input back byte for byte, so no separator or dot is
        // dropped or normalised.
        EXPECT_EQ(p.drive + p.dir + p.fname + p.ext, c.path);
    }
}

TEST(NativePath, BackslashIsReadAsSlash)
{
    EXPECT_EQ(korvax::NativePath("a\\b/c.per"), "a/b/c.per");
}

TEST(StrToLong32, BehavesAsA32BitLong)
{
    struct Case {
        const char *text;
        std::int32_t value;
        int consumed;
    };
    // Text out of range saturates but is consumed whole: "4294967296" gives 2147483647 and moves
    // end by 10. Text without a digit gives 0 and leaves end at the start, even after a sign.
    const Case cases[] = {
        {"0", 0, 1},
        {"-17", -17, 3},
        {"+5", 5, 2},
        {"2147483646", 2147483646, 10},
        {"2147483647", 2147483647, 10},
        {"2147483648", 2147483647, 10},
        {"4294967296", 2147483647, 10},
        {"-2147483647", -2147483647, 11},
        {"-2147483648", INT32_MIN, 11},
        {"-99999999999999999999", INT32_MIN, 21},
        {"12x", 12, 2},
        {"x", 0, 0},
        {"-", 0, 0},
    };
    for (const auto &c : cases) {
        const char *end = nullptr;
        EXPECT_EQ(korvax::StrToLong32(c.text, &end), c.value) << c.text;
        EXPECT_EQ(end - c.text, c.consumed) << c.text;
    }
}

TEST(RuntimeClass, KindAndFactory)
{
    CFileException e(CFileException::fileNotFound, -1, "x.per", ENOENT);
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_STREQ(e.GetRuntimeClass()->m_lpszClassName, "CFileException");
    EXPECT_EQ(e.GetRuntimeClass()->m_wSchema, 0xFFFFu);
    EXPECT_EQ(e.GetRuntimeClass()->CreateObject(), nullptr);
}

TEST(FileException, MessageNamesTheFileAndIsCutToCapacity)
{
    CFileException e(CFileException::ErrnoToException(ENOENT), -1, "dir/x.per", ENOENT);
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    char buffer[1024];
    // Starts at 7 so that the 0 expected below proves the call wrote it.
    unsigned int help = 7;
    EXPECT_TRUE(e.GetErrorMessage(buffer, sizeof buffer, &help));
    EXPECT_EQ(help, 0u);
    EXPECT_EQ(std::string(buffer), "dir/x.per: No such file or directory");
    EXPECT_STREQ(e.what(), buffer);
    // Room for three characters and the terminator, so the message is cut to "dir".
    char small[4];
    e.GetErrorMessage(small, sizeof small);
    EXPECT_STREQ(small, "dir");
}

TEST(Random, SourceCanBeReplacedAndRestored)
{
    korvax::SetRandomSource([] { return 32767; });
    EXPECT_EQ(korvax::RandomDraw(), 32767);
    // Null brings back the built-in source, whose range is then sampled with 1000 draws.
    korvax::SetRandomSource(nullptr);
    for (int i = 0; i < 1000; ++i) {
        int r = korvax::RandomDraw();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

} // namespace
