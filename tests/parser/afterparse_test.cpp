// The parser's operations called when no parse is running: once a parse has
// returned, its places are gone and the line counter stays where it ended.

#include "fixture.h"

#include <functional>
#include <string>

namespace {

using parsertest::ParserTest;

// A parser whose operations an embedder's subclass calls itself.
class OpenParser : public AI_CParser {
public:
    using AI_CParser::AI_CParser;
    using AI_CParser::action_function_name;
    using AI_CParser::const_value;
    using AI_CParser::expression;
    using AI_CParser::fact_function_name;
    using AI_CParser::symbol;
};

// The parse exception the call ends in.
AI_CParseException Raised(const std::function<void()> &call)
{
    try {
        call();
    } catch (const AI_CParseException &e) {
        return e;
    }
    ADD_FAILURE() << "no parse exception";
    return AI_CParseException();
}

TEST_F(ParserTest, OperationsAfterAParseBlameNoPlace)
{
    const std::string path = Write("a.per", "(defrule\n  (true)\n=>\n  (do-nothing))\n");
    OpenParser parser(m_strategy.get());
    ASSERT_NE(parser.Parse(path.c_str()), nullptr);

    const unsigned int nFact = AI_Symbol("true");
    const unsigned int nAction = AI_Symbol("do-nothing");
    ASSERT_NE(nFact, 0u);
    ASSERT_NE(nAction, 0u);
    const struct {
        char const *name;
        std::function<void()> call;
        int cause;
    } cases[] = {
        {"symbol", [&] { parser.symbol("no-such-symbol"); }, AI_CParseException::unknownSymbol},
        {"fact_function_name", [&] { parser.fact_function_name(nAction); },
         AI_CParseException::factExpected},
        {"action_function_name", [&] { parser.action_function_name(nFact); },
         AI_CParseException::actionExpected},
        {"expression", [&] { parser.expression(nAction); }, AI_CParseException::expressionExpected},
        {"const_value", [&] { parser.const_value(nAction); }, AI_CParseException::nonConstSymbol},
    };
    for (const auto &c : cases) {
        const AI_CParseException e = Raised(c.call);
        EXPECT_EQ(e.GetCause(), c.cause) << c.name;
        EXPECT_EQ(e.GetRange(), AI_SourceSpan()) << c.name;
        EXPECT_EQ(e.GetFilename(), path) << c.name;
    }
}

TEST_F(ParserTest, ParseErrorAfterAParseKeepsTheFileAndLine)
{
    const struct {
        char const *name;
        char const *text;
        int line;
    } cases[] = {
        {"parsed", "(defrule (true)\n=> (do-nothing))\n\n", 4},
        {"failed at the end", "(defrule (true)\n=> (do-nothing)\n\n", 4},
    };
    for (const auto &c : cases) {
        const std::string path = Write(std::string(c.name) + ".per", c.text);
        OpenParser parser(m_strategy.get());
        // The name's text is the caller's for the call only.
        parsertest::Capture([&] { return parser.Parse(std::string(path).c_str()); });
        for (int call = 1; call <= 2; ++call) {
            const AI_CParseException e = Raised([&] { parser.ParseError("late"); });
            EXPECT_EQ(e.GetLine(), c.line) << c.name << ", call " << call;
            EXPECT_EQ(e.GetCause(), AI_CParseException::parseError) << c.name;
            EXPECT_EQ(e.GetFilename(), path) << c.name;
        }
    }
}

} // namespace
