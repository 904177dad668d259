// SPDX-License-Identifier: MIT
// Reading a whole text: 0x1A ends the input, every byte before it is kept.

#include "korvax/base/textinput.h"
#include "korvax/korvax.h"
#include "korvax/parser/context_p.h"
#include "tests/support/scratchdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace {

class TextInput : public ::testing::Test {
protected:
    // Everything the input delivers for the file's bytes; checks that the
    // text ends with a NUL of its own.
    std::string ReadAll(const std::string &bytes)
    {
        const std::string path = m_scratch.Write("input.txt", bytes);
        int fd = ::open(path.c_str(), O_RDONLY);
        EXPECT_GE(fd, 0);
        korvax::CTextInput input(fd);
        EXPECT_TRUE(input.Load());
        EXPECT_EQ(input.Text()[input.Size()], '\0');
        std::string text(input.Text(), input.Size());
        ::close(fd);
        return text;
    }

    const korvaxtest::ScratchDir m_scratch{"korvax-textinput-"};
};

TEST_F(TextInput, EndsAtTheFirstByte1A)
{
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        // Line ends stay as they are: the scanner reads CR LF as one.
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"\r\r\n\r", "\r\r\n\r"},
        {"a\x1a" "b\r\nc", "a"},
        {"\r\x1a\n", "\r"},
        {"\x1a", ""},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\xff\x80\r\n", "\xff\x80\r\n"},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ReadAll(c.bytes), c.text) << c.bytes;
        // Held in memory, the same text; read where it lies when it holds
        // no 0x1A, else from a copy of what comes before it.
        korvax::CTextInput input(c.bytes);
        ASSERT_TRUE(input.Load());
        EXPECT_EQ(std::string(input.Text(), input.Size()), c.text) << c.bytes;
        EXPECT_EQ(input.Text()[input.Size()], '\0');
        const bool inPlace = c.bytes.find('\x1a') == std::string::npos;
        EXPECT_EQ(input.Text() == c.bytes.data(), inPlace) << c.bytes;
    }
}

TEST_F(TextInput, ByteEndOfTextInALaterBlock)
{
    const std::string big = std::string(3 * korvax::CTextInput::kBlockSize, 'x');
    EXPECT_EQ(ReadAll(big + "\x1a" + big), big);
    const std::string head(korvax::CTextInput::kBlockSize - 1, 'a');
    EXPECT_EQ(ReadAll(head + "\r\x1a\n"), head + "\r");
}

TEST_F(TextInput, InputOfUnknownSizeGrowsTheBuffer)
{
    // A pipe tells no size: the text grows as the blocks arrive.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "(x)\r\n";
    std::thread writer([&] {
        EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
        ::close(fds[1]);
    });
    korvax::CTextInput input(fds[0]);
    EXPECT_TRUE(input.Load());
    writer.join();
    ::close(fds[0]);
    EXPECT_EQ(std::string(input.Text(), input.Size()), bytes);
}

TEST_F(TextInput, ReadErrorIsReported)
{
    int fd = ::open(m_scratch.Dir().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    korvax::CTextInput input(fd);
    EXPECT_FALSE(input.Load());
    EXPECT_EQ(input.Size(), 0u);
    ::close(fd);
}

TEST_F(TextInput, ScannerRaisesItsFailureAsAnException)
{
    int fd = ::open(m_scratch.Dir().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    korvax::CTextInput input(fd);
    AI_pszParseFilename = "folder.per";
    AI_nParseLine = 1;
    AI_ScanBegin();
    AI_ScanRestart(&input);
    try {
        AI_yylex();
        ADD_FAILURE() << "no exception";
    } catch (CException &e) {
        EXPECT_EQ(dynamic_cast<AI_CParseException *>(&e), nullptr);
        EXPECT_STREQ(e.what(), "folder.per(1): input in flex scanner failed");
    }
    AI_ScanRestart(nullptr);
    ::close(fd);
}

TEST(TextInputWithoutFile, IsAtItsEnd)
{
    korvax::CTextInput input;
    EXPECT_TRUE(input.Load());
    EXPECT_EQ(input.Size(), 0u);
    EXPECT_EQ(input.Text()[0], '\0');
}

} // namespace
