// Text-mode reading: CR LF becomes LF, 0x1A ends the input, a lone CR stays.

#include "korvax/base/textinput.h"
#include "korvax/korvax.h"
#include "korvax/parser/context.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class TextInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = (std::filesystem::temp_directory_path()
                  / (std::string("korvax-textinput-") + info->name() + ".txt"))
                     .string();
    }
    void TearDown() override { std::filesystem::remove(m_path); }

    // Everything the input delivers for the file's bytes, read in chunks of
    // at most chunk bytes.
    std::string ReadAll(const std::string &bytes, std::size_t chunk)
    {
        {
            std::ofstream out(m_path, std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        int fd = ::open(m_path.c_str(), O_RDONLY);
        EXPECT_GE(fd, 0);
        CTextInput input(fd);
        std::string text;
        std::string buffer(chunk, '\0');
        for (long n; (n = input.Read(buffer.data(), chunk)) > 0;)
            text.append(buffer.data(), static_cast<std::size_t>(n));
        EXPECT_EQ(input.Read(buffer.data(), chunk), 0);
        ::close(fd);
        return text;
    }

    std::string m_path;
};

TEST_F(TextInput, TranslatesLikeTextMode)
{
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb", "a\rb"},
        {"\r\r\n\r", "\r\n\r"},
        {"a\x1a" "b\r\nc", "a"},
        {"\r\x1a\n", "\r"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\xff\x80\r\n", "\xff\x80\n"},
        {"", ""},
    };
    for (std::size_t chunk : {1, 2, 3, 8192, 20000})
        for (const auto &c : cases)
            EXPECT_EQ(ReadAll(c.bytes, chunk), c.text) << "chunk " << chunk;
}

TEST_F(TextInput, PairAcrossTheBlockBoundary)
{
    // The CR is the last byte of the first block the descriptor gives.
    const std::string head(CTextInput::kBlockSize - 1, 'a');
    for (std::size_t chunk : {1, 100, 8192, 16384}) {
        EXPECT_EQ(ReadAll(head + "\r\nb", chunk), head + "\nb");
        EXPECT_EQ(ReadAll(head + "\rb", chunk), head + "\rb");
        EXPECT_EQ(ReadAll(head + "\r", chunk), head + "\r");
        EXPECT_EQ(ReadAll(head + "\r\x1a", chunk), head + "\r");
    }
    const std::string big = std::string(3 * CTextInput::kBlockSize, 'x');
    EXPECT_EQ(ReadAll(big + "\x1a" + big, 8192), big);
}

TEST_F(TextInput, ReadErrorIsReported)
{
    int fd = ::open(std::filesystem::temp_directory_path().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    CTextInput input(fd);
    char buffer[16];
    EXPECT_EQ(input.Read(buffer, sizeof buffer), -1);
    ::close(fd);
}

TEST_F(TextInput, ScannerRaisesItsFailureAsAnException)
{
    int fd = ::open(std::filesystem::temp_directory_path().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    CTextInput input(fd);
    AI_ScanBegin();
    AI_ScanRestart(&input);
    try {
        AI_yylex();
        ADD_FAILURE() << "no exception";
    } catch (CException &e) {
        EXPECT_EQ(dynamic_cast<AI_CParseException *>(&e), nullptr);
        EXPECT_STREQ(e.what(), "input in flex scanner failed");
    }
    AI_ScanRestart(nullptr);
    ::close(fd);
}

TEST(TextInputWithoutFile, IsAtItsEnd)
{
    CTextInput input;
    char buffer[4];
    EXPECT_EQ(input.Read(buffer, sizeof buffer), 0);
}

} // namespace
