// SPDX-License-Identifier: MIT
#include "korvax/base/base.h"

#include "tests/support/scratchdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Goes depth calls deep, each holding a kilobyte of stack until the calls
// below it return.
int GoDeep(int depth)
{
    volatile char frame[1024];
    frame[0] = 1;
    return depth == 0 ? 0 : GoDeep(depth - 1) + frame[0];
}

// About 32 MB of stack, four times what an ordinary thread has: a deep
// stack thread runs it (on the fallback reservation when the one asked for
// is more than the system gives), joined once, by Join or at its end, and
// RunWithStack runs it the same way.
TEST(DeepStackThread, RunsWorkDeeperThanAnOrdinaryThreadsStack)
{
    constexpr int kDepth = 32 * 1024;
    for (const std::size_t stack : {korvax::kDeepStackBytes, std::size_t(1) << 46}) {
        int reached = 0;
        {
            korvax::DeepStackThread thread([&reached] { reached = GoDeep(kDepth); }, stack);
        }
        EXPECT_EQ(reached, kDepth) << stack;
    }
    int reached = 0;
    korvax::DeepStackThread thread([&reached] { reached = GoDeep(kDepth); });
    thread.Join();
    EXPECT_EQ(reached, kDepth);
    thread.Join();

    struct Context {
        int reached = 0;
    } context;
    korvax::RunWithStack(
        korvax::kDeepStackBytes, [](void *p) { static_cast<Context *>(p)->reached = GoDeep(kDepth); }, &context);
    EXPECT_EQ(context.reached, kDepth);
}

// Whole files: what is read, and every way it can fail, told apart. A FIFO
// nobody writes to must not block the open; /proc/self/mem is a regular
// file whose first read fails (EIO), a real failing disk in miniature.
TEST(WholeFile, ReadsRegularFilesAndTellsEveryFaultApart)
{
    const korvaxtest::ScratchDir dir("korvax-wholefile-");
    const std::string file = dir.Write("a.per", std::string("ab\0c", 4));
    const std::string fifo = (dir.Dir() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        std::size_t limit;
        korvax::ReadOutcome outcome;
        std::string text;
    } cases[] = {
        {file, 100, korvax::ReadOutcome::ok, std::string("ab\0c", 4)},
        {file, 4, korvax::ReadOutcome::ok, std::string("ab\0c", 4)},
        {file, 3, korvax::ReadOutcome::tooLarge, ""},
        {(dir.Dir() / "absent").string(), 100, korvax::ReadOutcome::missing, ""},
        {dir.Dir().string(), 100, korvax::ReadOutcome::notRegular, ""},
        {fifo, 100, korvax::ReadOutcome::notRegular, ""},
        {"/dev/zero", 100, korvax::ReadOutcome::notRegular, ""},
        {"/proc/self/mem", 100, korvax::ReadOutcome::failed, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        std::string text = "stale";
        const korvax::ReadResult r = korvax::ReadRegularFile(c.path, text, c.limit);
        EXPECT_EQ(r.outcome, c.outcome) << r.error;
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(r.error.empty(), r.Ok());
    }
    std::string text;
    EXPECT_EQ(korvax::ReadRegularFile("/proc/self/mem", text).error, std::strerror(EIO));
}

// A pipe set not to block, whose writer pauses: the whole of what is
// written, not what had come when a read found nothing yet.
TEST(WholeFile, ANonBlockingPipeIsReadToItsEnd)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK), 0);
    std::thread writer([&] {
        EXPECT_EQ(write(ends[1], "first\n", 6), 6);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(write(ends[1], "second\n", 7), 7);
        close(ends[1]);
    });
    std::string text;
    const korvax::ReadResult r = korvax::ReadToEnd(ends[0], text);
    writer.join();
    close(ends[0]);
    EXPECT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(text, "first\nsecond\n");

    const int folder = open("/", O_RDONLY);
    ASSERT_GE(folder, 0);
    const korvax::ReadResult bad = korvax::ReadToEnd(folder, text);
    close(folder);
    EXPECT_EQ(bad.outcome, korvax::ReadOutcome::failed);
    EXPECT_EQ(bad.error, std::strerror(EISDIR));
}

} // namespace
