// SPDX-License-Identifier: MIT
// The parse driver: opening, text-mode reading, reuse after an error.

#include "fixture.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

using parsertest::ParserTest;

// These tests drive whole parses through the fixture and look at how input is opened and read, not
// at grammar. They compare complete messages, since path, line number and quoted character
// together show how bytes were translated and counted.
#define RULE "(defrule (true) => (do-nothing))"

TEST_F(ParserTest, FileThatCannotBeOpenedIsAFileException)
{
    const std::string missing = Path("missing.per");
    auto outcome = ParseFile(missing);
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.parseException);
    EXPECT_EQ(outcome.message, missing + ": " + std::strerror(ENOENT));
    EXPECT_TRUE(m_strategy->GetCommandLists().empty());

    // Writing a file inside it makes dir.per a directory.
    Write("dir.per/inside.per", RULE);
    outcome = ParseFile(Path("dir.per"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.parseException);
    EXPECT_EQ(outcome.message, Path("dir.per") + ": " + std::strerror(EISDIR));
}

TEST_F(ParserTest, ParsesAgainAfterAFailedParse)
{
    // The parser is reused throughout, so an open string or a stale line count would spoil the
    // next parse.
    auto outcome = ParseText("(defrule (true) => \"open string\n");
    EXPECT_EQ(outcome.message, outcome.path + "(2): Invalid character(s) encountered: '\n'.");
    outcome = ParseText(RULE);
    EXPECT_TRUE(outcome.ok) << outcome.message;
    outcome = ParseText("(defrule (true) => (do-nothing)\n");
    EXPECT_EQ(outcome.line, 2);
    outcome = ParseText("\n" RULE);
    EXPECT_TRUE(outcome.ok) << outcome.message;
}

TEST_F(ParserTest, ReadsInTextMode)
{
    // The CR LF pair straddles the first 8192-byte block.
    std::string script = ";" + std::string(8190, 'c') + "\r\n)";
    // One semicolon and 8190 letters fill indexes 0 to 8190, leaving the line feed to the next
    // block.
    ASSERT_EQ(script[8191], '\r');
    auto outcome = ParseText(script);
    EXPECT_EQ(outcome.message, outcome.path
              + "(2): Parse error, Bison says: parse error, expecting `'('' or `'#''.");

    // Byte 0x1a ends the input, so the invalid characters after it are not reported.
    outcome = ParseText(RULE "\x1a garbage $$$");
    EXPECT_TRUE(outcome.ok) << outcome.message;

    outcome = ParseText("(defrule (true)\r\n=>\r(do-nothing))");
    // CR LF counts as one newline, but a lone CR is rejected.
    EXPECT_EQ(outcome.message, outcome.path + "(2): Invalid character(s) encountered: '\r'.");
}

TEST_F(ParserTest, EveryExceptionNamesTheFileAsGiven)
{
    const std::string name = Path("sub") + "/./odd name.per";
    Write("sub/odd name.per", ")");
    auto outcome = ParseFile(name);
    EXPECT_EQ(outcome.file, name);
    EXPECT_EQ(outcome.message.rfind(name + "(1): ", 0), 0u) << outcome.message;
}

} // namespace
