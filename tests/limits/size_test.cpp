// SPDX-License-Identifier: MIT
// Inputs at the extremes of size and content: a megabyte symbol, a
// megabyte string literal, a hundred-megabyte comment, random bytes and
// nothing at all. Each ends in success or in one exact error.
#include "fixture.h"

#include <fstream>
#include <random>
#include <string>

namespace limitstest {
namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

TEST_F(LimitsTest, AMegabyteSymbolIsQuotedCutToItsFirst1023Characters)
{
    const std::string symbol(kMegabyte, 's');
    const std::string path = Write("symbol.per", "(defrule (" + symbol + ") => (resign))\n");
    const Outcome outcome = Analyse(path);
    ASSERT_TRUE(outcome.parseException) << outcome.message;
    EXPECT_EQ(outcome.cause, AI_CParseException::unknownSymbol);
    EXPECT_EQ(outcome.message, path + "(1): Unknown symbol: '" + symbol.substr(0, 1023) + "'.");
}

TEST_F(LimitsTest, AMegabyteStringLiteralIsKeptWhole)
{
    const std::string text(kMegabyte, 't');
    ASSERT_TRUE(Analyse(Write("string.per", "(defrule (true) => (chat-to-all \"" + text + "\"))\n")).ok);
    // Counting the call with both its quotes shows that no byte of the text was lost between
    // parsing and printing.
    EXPECT_EQ(Count(Printed(*m_strategy), "(chat-to-all \"" + text + "\")"), 1u);

    // The same text where train does not accept it: unlike an unknown symbol, a string is quoted
    // in the message uncut.
    const std::string path = Write("wrong.per", "(defrule (true) => (train \"" + text + "\"))\n");
    const Outcome outcome = Analyse(path);
    ASSERT_TRUE(outcome.parseException) << outcome.message;
    EXPECT_EQ(outcome.cause, AI_CParseException::wrongParam);
    EXPECT_EQ(outcome.message, path + "(1): Wrong parameter: '" + text + "'.");
}

TEST_F(LimitsTest, AHundredMegabyteCommentIsSkippedAndItsLineCounted)
{
    const std::string path = Path("comment.per");
    {
        // Written chunk by chunk, so the test holds one megabyte rather than a hundred. The inner
        // scope closes the stream, which flushes the last bytes before the analysis opens the
        // file.
        std::ofstream out(path, std::ios::binary);
        const std::string chunk(kMegabyte, 'c');
        out << ';';
        for (int i = 0; i < 100; ++i)
            out << chunk;
        out << "\n(defrule (true) => (resign))\n(defrule (true) => (not-an-action))\n";
        ASSERT_TRUE(out.good());
    }
    const Outcome outcome = Analyse(path);
    ASSERT_TRUE(outcome.parseException) << outcome.message;
    EXPECT_EQ(outcome.message, path + "(3): Unknown symbol: 'not-an-action'.");
}

TEST_F(LimitsTest, RandomBytesEndInOneErrorWithinTheFile)
{
    // The C++ standard fixes the output of mt19937, so each seed gives the same bytes on every
    // run; sizes go from 64 KiB to 320 KiB.
    for (unsigned int seed : {1u, 2u, 3u, 4u, 5u}) {
        std::mt19937 generator(seed);
        std::string bytes(64 * 1024 * seed, '\0');
        for (char &c : bytes)
            c = static_cast<char>(generator() & 0xff);
        const std::string path = Write("random.per", bytes);
        const Outcome outcome = Analyse(path);
        ASSERT_TRUE(outcome.parseException) << seed << ": " << outcome.message;
        EXPECT_EQ(outcome.file, path);
        EXPECT_GE(outcome.line, 1);
        // Two newlines make at most three lines, hence the one added.
        EXPECT_LE(outcome.line, Count(bytes, "\n") + 1);
        // Searching backwards from position 0 can match only there, which makes this a prefix
        // test.
        EXPECT_EQ(outcome.message.rfind(path + "(" + std::to_string(outcome.line) + "): ", 0), 0u)
            << outcome.message;
    }
}

TEST_F(LimitsTest, AnEmptyFileIsASyntaxErrorOnItsFirstLine)
{
    const std::string path = Write("empty.per", "");
    const Outcome outcome = Analyse(path);
    ASSERT_TRUE(outcome.parseException) << outcome.message;
    EXPECT_EQ(outcome.message,
              path + "(1): Parse error, Bison says: parse error, expecting `'('' or `'#''.");
}

} // namespace
} // namespace limitstest
