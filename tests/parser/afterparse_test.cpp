// SPDX-License-Identifier: MIT
// The parser's operations called when no parse is running: once a parse has
// returned, its places are gone and the line counter stays where it ended.

#include "fixture.h"

#include "korvax/parser/context_p.h"

#include <functional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// In the sanitizer build a read of the frame of a function that has
// returned is reported as one: the rule places lived in such a frame.
extern "C" const char *__asan_default_options()
{
    return "detect_stack_use_after_return=1";
}
#endif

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

// Runs fn with the recursive-descent path on, then with the generated
// parser alone: each keeps the places of its own rules on its stack.
template <class Fn>
void OnBothParsePaths(Fn fn)
{
    for (const bool bFast : {true, false}) {
        SCOPED_TRACE(bFast ? "fast path" : "generated parser");
        AI_bFastParseEnabled = bFast;
        fn();
    }
    AI_bFastParseEnabled = true;
}

TEST_F(ParserTest, OperationsAfterAParseBlameNoPlace)
{
    OnBothParsePaths([&] {
        const std::string path = Write("a.per", "(defrule\n  (true)\n=>\n  (do-nothing))\n");
        AI_CStrategy strategy("Strategy", path.c_str(), AI_gsSettings);
        OpenParser parser(&strategy);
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
    });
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
    OnBothParsePaths([&] {
        for (const auto &c : cases) {
            const std::string path = Write(std::string(c.name) + ".per", c.text);
            AI_CStrategy strategy("Strategy", path.c_str(), AI_gsSettings);
            OpenParser parser(&strategy);
            // The name's text is the caller's for the call only.
            parsertest::Capture([&] { return parser.Parse(std::string(path).c_str()); });
            for (int call = 1; call <= 2; ++call) {
                const AI_CParseException e = Raised([&] { parser.ParseError("late"); });
                EXPECT_EQ(e.GetLine(), c.line) << c.name << ", call " << call;
                EXPECT_EQ(e.GetCause(), AI_CParseException::parseError) << c.name;
                EXPECT_EQ(e.GetFilename(), path) << c.name;
            }
        }
    });
}

} // namespace
