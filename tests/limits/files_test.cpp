// SPDX-License-Identifier: MIT
// Script files that are not what they seem: a directory, a FIFO, a device,
// a file that cannot be read, a name of 300 characters, names and texts full of '%' and '\'.
// Every message and every START and END line shows the names as they are.
#include "fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

namespace limitstest {
namespace {

namespace fs = std::filesystem;

TEST_F(LimitsTest, ADirectoryNamedAsAScriptIsAFileError)
{
    fs::create_directory(m_dir / "dir.per");
    const std::string top = Path("dir.per");
    Outcome outcome = Analyse(top);
    ASSERT_TRUE(outcome.fileException) << outcome.message;
    EXPECT_EQ(outcome.message, top + ": " + std::strerror(EISDIR));

    fs::create_directory(m_dir / "sub.per");
    outcome = Analyse(Write("loads.per", "(load \"sub\")\n"));
    ASSERT_TRUE(outcome.fileException) << outcome.message;
    EXPECT_EQ(outcome.message, Path("sub.per") + ": " + std::strerror(EISDIR));
}

// Neither may hang or run away: a FIFO that no one writes to would block
// the open, and a device like /dev/zero never ends.
TEST_F(LimitsTest, AFifoOrADeviceNamedAsAScriptIsAFileError)
{
    const std::string fifo = Path("pipe.per");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    Outcome outcome = Analyse(Write("loads.per", "(load \"pipe\")\n"));
    ASSERT_TRUE(outcome.fileException) << outcome.message;
    EXPECT_EQ(outcome.message, fifo + ": not a regular file");

    for (const char *device : {"/dev/zero", "/dev/null"}) {
        outcome = Analyse(device);
        ASSERT_TRUE(outcome.fileException) << outcome.message;
        EXPECT_EQ(outcome.message, std::string(device) + ": not a regular file");
    }
    // Reached through a link, the device is refused under the link's name.
    const std::string link = Path("zero.per");
    fs::create_symlink("/dev/zero", link);
    outcome = Analyse(link);
    ASSERT_TRUE(outcome.fileException) << outcome.message;
    EXPECT_EQ(outcome.message, link + ": not a regular file");
}

TEST_F(LimitsTest, AScriptThatCannotBeReadIsAFileError)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string path = Write("locked.per", "(defrule (true) => (resign))\n");
    fs::permissions(path, fs::perms::none);
    const Outcome outcome = Analyse(path);
    ASSERT_TRUE(outcome.fileException) << outcome.message;
    EXPECT_EQ(outcome.message, path + ": " + std::strerror(EACCES));
}

class LongNameTest : public LimitsTest {
protected:
    // Two directories whose names bring the top-level file's full path to
    // exactly 300 characters; no single component exceeds the system's
    // limit of 255.
    void SetUp() override
    {
        LimitsTest::SetUp();
        const std::size_t fixed = m_dir.string().size() + 3 + std::string("top.per").size();
        ASSERT_LT(fixed, 300u - 20u);
        const std::size_t first = (300 - fixed) / 2;
        m_long = m_dir / std::string(first, 'd') / std::string(300 - fixed - first, 'e');
        fs::create_directories(m_long);
        m_top = (m_long / "top.per").string();
        ASSERT_EQ(m_top.size(), 300u);
        m_inner = (m_long / "inner.per").string();
    }

    void WriteLong(const fs::path &path, const std::string &text)
    {
        Write(fs::relative(path, m_dir).string(), text);
    }

    fs::path m_long;
    std::string m_top;
    std::string m_inner;
};

// The END line keeps its two extra asterisks.
TEST_F(LongNameTest, StartAndEndLinesCarryTheWholeNameAndNoFill)
{
    WriteLong(m_top, "(load \"inner\")\n");
    WriteLong(m_inner, "(defrule (true) => (resign))\n");
    const Outcome outcome = Analyse(m_top);
    ASSERT_TRUE(outcome.ok) << outcome.message;

    const std::string printed = Printed(*m_strategy);
    for (const std::string &name : {m_top, m_inner}) {
        EXPECT_EQ(Count(printed, "\n;START " + name + " \n"), 1u) << name;
        EXPECT_EQ(Count(printed, "\n;END " + name + " **\n"), 1u) << name;
    }
}

TEST_F(LongNameTest, AnErrorInTheLoadedFileNamesItWhole)
{
    WriteLong(m_top, "(load \"inner\")\n");
    WriteLong(m_inner, "(defrule (true)\n=> (not-an-action))\n");
    const Outcome outcome = Analyse(m_top);
    ASSERT_TRUE(outcome.parseException) << outcome.message;
    EXPECT_EQ(outcome.message, m_inner + "(2): Unknown symbol: 'not-an-action'.");
}

// Names with '%' and '\': the top-level file is named with a '\' between
// directory and file, which the analysis opens as '/' and reports as given.
class PercentTest : public LimitsTest {
protected:
    void SetUp() override
    {
        LimitsTest::SetUp();
        fs::create_directory(m_dir / "p%s%n");
        m_prefix = m_dir.string() + "/p%s%n\\";
        m_top = m_prefix + "t%d.per";
        m_loaded = m_prefix + "u%x.per";
    }

    void WriteBoth(const std::string &loaded)
    {
        Write("p%s%n/t%d.per", "(load \"u%x\")\n");
        Write("p%s%n/u%x.per", loaded);
    }

    std::string m_prefix;
    std::string m_top;
    std::string m_loaded;
};

TEST_F(PercentTest, NamesAndStringsArePrintedLiterally)
{
    WriteBoth("(defrule (true) => (chat-to-all \"100% \\\\ %s %n\"))\n");
    const Outcome outcome = Analyse(m_top);
    ASSERT_TRUE(outcome.ok) << outcome.message;

    const std::string printed = Printed(*m_strategy);
    EXPECT_EQ(Count(printed, "(chat-to-all \"100% \\ %s %n\")"), 1u) << printed;
    for (const std::string &name : {m_top, m_loaded}) {
        EXPECT_EQ(Count(printed, ";START " + name + " "), 1u) << name;
        EXPECT_EQ(Count(printed, ";END " + name + " "), 1u) << name;
    }
    std::vector<std::string> files;
    for (const auto &entry : m_strategy->GetCommandLists())
        files.push_back(entry.GetName());
    EXPECT_EQ(files, (std::vector<std::string>{m_top, m_loaded}));
}

struct PercentError {
    const char *name;
    const char *loaded;   // the loaded file's text
    const char *message;  // after the loaded file's name
};

const PercentError kPercentErrors[] = {
    {"percent", "(defrule (true) => (chat-to-all %s))\n", "(1): Invalid character(s) encountered: '%'."},
    {"backslash", "(defrule (true) =>\n\\n)\n", "(2): Invalid character(s) encountered: '\\'."},
    {"string", "(defrule (true) => (train \"%s%n%d\\\\\"))\n", "(1): Wrong parameter: '%s%n%d\\'."},
    {"probability", "(load-random 50 \"%s\" 60 \"%n\")\n", "(1): Invalid probability sum: 110."},
};

void PrintTo(const PercentError &error, std::ostream *os) { *os << error.name; }

class PercentErrorTest : public PercentTest, public ::testing::WithParamInterface<PercentError> {};

TEST_P(PercentErrorTest, MessagesShowNamesAndTextsLiterally)
{
    WriteBoth(GetParam().loaded);
    const Outcome outcome = Analyse(m_top);
    ASSERT_TRUE(outcome.parseException) << outcome.message;
    EXPECT_EQ(outcome.file, m_loaded);
    EXPECT_EQ(outcome.message, m_loaded + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Limits, PercentErrorTest, ::testing::ValuesIn(kPercentErrors),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PercentTest, AMissingFileIsNamedLiterally)
{
    WriteBoth("(load \"none%s%n\")\n");
    const Outcome outcome = Analyse(m_top);
    ASSERT_TRUE(outcome.fileException) << outcome.message;
    EXPECT_EQ(outcome.message, m_prefix + "none%s%n.per: " + std::strerror(ENOENT));
}

} // namespace
} // namespace limitstest
