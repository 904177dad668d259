// The service's own tokenizer follows the analyzer's scanner rules.

#include "korvax/service/service_p.h"

#include <gtest/gtest.h>

namespace {

using korvax::service::Tok;

std::string Kinds(const std::string &text)
{
    static const char *names[] = {"(", ")", "#", "=>", "kw", "logic", "rel", "dir",
                                  "int", "sym", "str", "comment", "bad"};
    std::string out;
    for (const auto &t : korvax::service::Tokenize(text))
        out += std::string(out.empty() ? "" : " ") + names[static_cast<int>(t.kind)] + ":" +
               std::string(t.Text(text));
    return out;
}

TEST(ServiceTokens, FollowTheScannerRules)
{
    struct Case {
        const char *text;
        const char *tokens;
    } cases[] = {
        {"-5 +5 - -- -5x 5-3", "int:-5 int:+5 sym:- sym:-- sym:-5x sym:5-3"},
        {"+x", "bad:+ sym:x"},
        {"==> => == != <= >= < > = !", "rel:== rel:> =>:=> rel:== rel:!= rel:<= rel:>= rel:< rel:> bad:= bad:!"},
        {"load-random loader LOAD load", "kw:load-random sym:loader sym:LOAD kw:load"},
        {"#load-if-defined # end-if", "#:# dir:load-if-defined #:# dir:end-if"},
        {"or orange less-than", "logic:or sym:orange rel:less-than"},
        {"(a \"x;y\\\"z\") ; note", "(:( sym:a str:\"x;y\\\"z\" ):) comment:; note"},
        {"\"open\nx", "str:\"open sym:x"},
        {"a\r\nb\rc", "sym:a sym:b bad:\r sym:c"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Kinds(c.text), c.tokens) << c.text;
}

TEST(ServiceTokens, StringValueDecodesEscapes)
{
    EXPECT_EQ(korvax::service::StringValue("\"a\\tb\\\"c\\\\d\\qe\""), "a\tb\"c\\dqe");
    EXPECT_EQ(korvax::service::StringValue("\"line\\\nnext\""), "linenext");
    EXPECT_EQ(korvax::service::StringValue("\"unclosed"), "unclosed");
}

} // namespace
