// SPDX-License-Identifier: MIT
// The scanner on its own: input bytes to tokens, values and lines.

#include "fixture.h"

#include "korvax/parser/context_p.h"
#include "grammar.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace {

using parsertest::ParserTest;

// The scanner set on one file as a parse sets it, from line 1; given back
// at the end of the scope.
class ScanSession {
public:
    ScanSession(const std::string &path, AI_CParser *pParser)
        : m_fd(::open(path.c_str(), O_RDONLY)), m_input(m_fd)
    {
        EXPECT_GE(m_fd, 0) << path;
        AI_nParseLine = 1;
        AI_pszParseFilename = "scan.per";
        AI_pParser = pParser;
        AI_ScanBegin();
        AI_ScanRestart(&m_input);
    }
    ScanSession(const ScanSession &) = delete;
    ScanSession &operator=(const ScanSession &) = delete;
    ~ScanSession()
    {
        AI_ScanRestart(nullptr);
        ::close(m_fd);
    }

private:
    int m_fd;
    korvax::CTextInput m_input;
};

const char *TokenName(int code)
{
    switch (code) {
    case '(': return "(";
    case ')': return ")";
    case '#': return "#";
    case TOK_RW_DEFRULE: return "DEFRULE";
    case TOK_RW_DEFCONST: return "DEFCONST";
    case TOK_RW_LOAD: return "LOAD";
    case TOK_RW_LOAD_RANDOM: return "LOAD_RANDOM";
    case TOK_RW_NOT: return "NOT";
    case TOK_RW_AND: return "AND";
    case TOK_RW_XOR: return "XOR";
    case TOK_RW_OR: return "OR";
    case TOK_RW_NOR: return "NOR";
    case TOK_RW_XNOR: return "XNOR";
    case TOK_RW_NAND: return "NAND";
    case TOK_RW_LESS_THAN: return "LT";
    case TOK_RW_LESS_OR_EQUAL: return "LE";
    case TOK_RW_GREATER_THAN: return "GT";
    case TOK_RW_GREATER_OR_EQUAL: return "GE";
    case TOK_RW_EQUAL: return "EQ";
    case TOK_RW_NOT_EQUAL: return "NE";
    case TOK_D_LOAD_IF_DEFINED: return "IFDEF";
    case TOK_D_LOAD_IF_NOT_DEFINED: return "IFNDEF";
    case TOK_D_ELSE: return "ELSE";
    case TOK_D_END_IF: return "ENDIF";
    case TOK_ARROW: return "ARROW";
    case TOK_SYMBOL: return "S";
    case TOK_STRING: return "T";
    case TOK_INTEGER: return "I";
    default: return "?";
    }
}

// Scans a file as one parse would and renders what came out, one word per
// token: S:text for a symbol, T:text for a string, I:value for an integer,
// the short name for any other token, @line after each token when asked,
// and finally E<cause>:'text'@line when the scan raised an error.
class Scanner : public ParserTest {
protected:
    std::string Scan(const std::string &bytes, bool withLines = false)
    {
        ScanSession session(Write("scan.per", bytes), m_parser.get());
        std::string out;
        try {
            for (int code; (code = AI_yylex()) != 0;) {
                if (!out.empty())
                    out += ' ';
                if (code == TOK_SYMBOL)
                    out += std::string("S:") + AI_yylval.text;
                else if (code == TOK_STRING)
                    out += std::string("T:") + AI_yylval.text;
                else if (code == TOK_INTEGER)
                    out += "I:" + std::to_string(AI_yylval.number);
                else
                    out += TokenName(code);
                if (withLines)
                    out.append(1, '@').append(std::to_string(AI_nParseLine));
            }
        } catch (AI_CParseException &e) {
            if (!out.empty())
                out += ' ';
            out += "E" + std::to_string(e.GetCause()) + ":'" + e.GetParam1() + "'@"
                   + std::to_string(e.GetLine());
        }
        return out;
    }
};

struct ScanCase {
    std::string input;
    std::string tokens;
};

// Every token's place, first_line:first_column-last_line:last_column, one
// word per token, "$" for the end of the input.
class ScannerPlaces : public ParserTest {
protected:
    std::string Places(const std::string &bytes)
    {
        ScanSession session(Write("places.per", bytes), m_parser.get());
        const AI_SourceRange end = AI_ScanEndOfInput();
        std::string out;
        for (int code = -1; code != 0;) {
            code = AI_yylex();
            const AI_SourceRange &at = AI_yylloc;
            out += (out.empty() ? "" : " ") + std::string(code == 0 ? "$" : TokenName(code)) + "@"
                   + std::to_string(at.first_line) + ":" + std::to_string(at.first_column) + "-"
                   + std::to_string(at.last_line) + ":" + std::to_string(at.last_column);
        }
        EXPECT_EQ(end.first_line, AI_yylloc.first_line);
        EXPECT_EQ(end.first_column, AI_yylloc.first_column);
        return out;
    }
};

TEST_F(ScannerPlaces, EveryTokenFromItsFirstByteToJustPastItsLast)
{
    const ScanCase cases[] = {
        {"", "$@1:1-1:1"},
        {"(defrule\n  (x) => )", "(@1:1-1:2 DEFRULE@1:2-1:9 (@2:3-2:4 S@2:4-2:5 )@2:5-2:6 "
                                  "ARROW@2:7-2:9 )@2:10-2:11 $@2:11-2:11"},
        // A tab and every byte of a multi-byte character are one column each.
        {"\t-12 \"\xc3\xa9\" x", "I@1:2-1:5 T@1:6-1:10 S@1:11-1:12 $@1:12-1:12"},
        // CR LF is one line end; no column moves.
        {"(\r\n  load\r\n", "(@1:1-1:2 LOAD@2:3-2:7 $@3:1-3:1"},
        {"ab\r\n\t\"c\\\r\nd\"\r\n", "S@1:1-1:3 T@2:2-3:3 $@4:1-4:1"},
        // A literal continued on the next line ends there.
        {"  \"a\\\nbc\" ;x\n#", "T@1:3-2:4 #@3:1-3:2 $@3:2-3:2"},
        // An unterminated literal: the end of the input is where it stopped.
        {"\"ab", "$@1:4-1:4"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Places(c.input), c.tokens) << "input: " << c.input;
}

TEST(ScannerPositions, NoCounterOverflows)
{
    // A column past the range of int stays at its largest value.
    EXPECT_EQ(AI_ColumnAt(0), 1);
    EXPECT_EQ(AI_ColumnAt(2147483645u), 2147483646);
    EXPECT_EQ(AI_ColumnAt(2147483646u), 2147483647);
    EXPECT_EQ(AI_ColumnAt(2147483647u), 2147483647);
    EXPECT_EQ(AI_ColumnAt(std::size_t(-1)), 2147483647);
}

TEST_F(Scanner, TokensAndValues)
{
    const ScanCase cases[] = {
        // integers and symbols
        {"-5 +5 42 0", "I:-5 I:5 I:42 I:0"},
        {"- -- -5x 5-3 a_b-9", "S:- S:-- S:-5x S:5-3 S:a_b-9"},
        {"2147483646 -2147483647", "I:2147483646 I:-2147483647"},
        {"+", "E0:'+'@1"},
        {"+x", "E0:'+'@1"},
        {"2147483647", "E2:'2147483647'@1"},
        {"-2147483648", "E2:'-2147483648'@1"},
        {"4294967296", "E2:'4294967296'@1"},
        // operators
        {"=> == != <= >= < >", "ARROW EQ NE LE GE LT GT"},
        {"==>", "EQ GT"},
        {"=", "E0:'='@1"},
        {"!", "E0:'!'@1"},
        {"less-than less-or-equal greater-than greater-or-equal equal not-equal",
         "LT LE GT GE EQ NE"},
        // keywords are reserved and case-sensitive
        {"defrule defconst load load-random not and xor or nor xnor nand",
         "DEFRULE DEFCONST LOAD LOAD_RANDOM NOT AND XOR OR NOR XNOR NAND"},
        {"load-if-defined load-if-not-defined else end-if",
         "IFDEF IFNDEF ELSE ENDIF"},
        {"#load-if-defined # load-if-defined", "# IFDEF # IFDEF"},
        {"DEFRULE Load defrules orange loader load-randoms",
         "S:DEFRULE S:Load S:defrules S:orange S:loader S:load-randoms"},
        {"(or)", "( OR )"},
        // blanks and comments
        {" \t(\t) ", "( )"},
        {"( ; comment ) \"x\"\n)", "( )"},
        {"(;x", "("},
        // strings
        {"\"a;b\"", "T:a;b"},
        {"\"\"", "T:"},
        {"\"\\\"\\\\\\q\"", "T:\"\\q"},
        {"\"\\a\\b\\f\\n\\r\\t\\v\"", "T:\a\b\f\n\r\t\v"},
        {"\"(defrule)\"", "T:(defrule)"},
        {"\"abc", ""},
        {"\"abc\\", ""},
        {"\"a\nb\"", "E0:'\n'@2"},
        // characters no rule accepts
        {"\r", "E0:'\r'@1"},
        {"( \f", "( E0:'\f'@1"},
        {"\v", "E0:'\v'@1"},
        {std::string("\0", 1), "E0:''@1"},
        {"\x7f", "E0:'\x7f'@1"},
        // bytes above 0x7F: not script text, but string content
        {"\x80", "E0:'\x80'@1"},
        {"ab\xff", "S:ab E0:'\xff'@1"},
        {"\"caf\xe9 \xc3\xa9\"", "T:caf\xe9 \xc3\xa9"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Scan(c.input), c.tokens) << "input: " << c.input;
}

TEST_F(Scanner, EveryOtherPrintableCharacterIsInvalid)
{
    for (char c : std::string("$%&'*,./:?@[\\]^`{|}~")) {
        EXPECT_EQ(Scan(std::string("( ") + c + " )"), std::string("( E0:'") + c + "'@1") << c;
    }
    for (int c = 1; c < 32; ++c) {
        if (c == '\t' || c == '\n' || c == 0x1A)
            continue;
        EXPECT_EQ(Scan(std::string(1, static_cast<char>(c))),
                  std::string("E0:'") + static_cast<char>(c) + "'@1")
            << c;
    }
}

TEST_F(Scanner, CountsLines)
{
    EXPECT_EQ(Scan("(\n\n)\n;c\n#", true), "(@1 )@3 #@5");
    // A backslash before the line feed continues the literal.
    EXPECT_EQ(Scan("\"a\\\nb\" x", true), "T:ab@2 S:x@2");
    // CR LF is one line end; a lone CR is not.
    EXPECT_EQ(Scan("(\r\n)\r\n(", true), "(@1 )@2 (@3");
    EXPECT_EQ(Scan("(\r)", true), "(@1 E0:'\r'@1");
    // A line feed inside a literal is reported on the following line.
    EXPECT_EQ(Scan("\n\"abc\n", true), "E0:'\n'@3");
}

// The text with every CR LF made a LF, as text-mode reading delivers it.
std::string TextMode(std::string bytes)
{
    for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; ++at)
        bytes.erase(at, 1);
    return bytes;
}

TEST_F(Scanner, CarriageReturnLineFeedIsALineFeedEverywhere)
{
    const std::string blockEnd(8191, ' ');
    const ScanCase cases[] = {
        {"abc\r\n-4\r\n\r\n\"x\"", "S:abc@1 I:-4@2 T:x@4"},
        {"( ;c\r\n)", "(@1 )@2"},
        {blockEnd + "(\r\n)", "(@1 )@2"},
        // in a literal: a line end, a continuation; a lone CR is content
        {"\"ab\r\ncd\"", "E0:'\n'@2"},
        {"\"a\\\r\nb\" x", "T:ab@2 S:x@2"},
        {"\"a\rb\\\rc\"", "T:a\rb\rc@1"},
        {"\"\r\"", "T:\r@1"},
        // a lone CR before a line end is a character of its own
        {"x\r", "S:x@1 E0:'\r'@1"},
        {"(\r\r\n)", "(@1 E0:'\r'@1"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Scan(c.input, true), c.tokens) << "input: " << c.input;
        // Translated, the same, unless the translation made a new pair.
        const std::string text = TextMode(c.input);
        if (text.find("\r\n") == std::string::npos) {
            EXPECT_EQ(Scan(text, true), c.tokens) << "input: " << c.input;
        }
    }
}

TEST_F(Scanner, ByteEndOfTextEndsTheInput)
{
    EXPECT_EQ(Scan("( x\x1a) $$$"), "( S:x");
    EXPECT_EQ(Scan("\x1a$"), "");
}

TEST_F(Scanner, LongSymbolIsCutLongStringIsKept)
{
    const std::string longName(3000, 'a');
    EXPECT_EQ(Scan(longName + " b"), "S:" + std::string(1023, 'a') + " S:b");
    const std::string longText(20000, 'x');
    EXPECT_EQ(Scan("\"" + longText + "\\ty\""), "T:" + longText + "\ty");
}

TEST_F(Scanner, TwoMostRecentSymbolsStayValid)
{
    ScanSession session(Write("s.per", "first second third"), m_parser.get());
    ASSERT_EQ(AI_yylex(), TOK_SYMBOL);
    const char *first = AI_yylval.text;
    ASSERT_EQ(AI_yylex(), TOK_SYMBOL);
    const char *second = AI_yylval.text;
    EXPECT_STREQ(first, "first");
    EXPECT_STREQ(second, "second");
    ASSERT_EQ(AI_yylex(), TOK_SYMBOL);
    EXPECT_STREQ(AI_yylval.text, "third");
    EXPECT_EQ(AI_yylval.text, first);
    EXPECT_STREQ(second, "second");
    EXPECT_EQ(AI_yylex(), 0);
}

TEST_F(Scanner, LineCounterStopsAtTheLargestInt)
{
    ScanSession session(Write("lines.per", "(\n\n\n)"), m_parser.get());
    AI_nParseLine = 2147483646;
    EXPECT_EQ(AI_yylex(), '(');
    EXPECT_EQ(AI_yylex(), ')');
    EXPECT_EQ(AI_nParseLine, 2147483647);
    EXPECT_EQ(AI_yylloc.first_line, 2147483647);
}

TEST_F(Scanner, NextFileStartsOutsideAStringOnLineOne)
{
    EXPECT_EQ(Scan("\n\"open\n"), "E0:'\n'@3");
    EXPECT_EQ(Scan("(x)", true), "(@1 S:x@1 )@1");
    EXPECT_EQ(Scan("\"unterminated"), "");
    EXPECT_EQ(Scan("a\"b\"", true), "S:a@1 T:b@1");
}

} // namespace
