// SPDX-License-Identifier: MIT
// The outline built on the lexical model's tokens finds forms, items and
// positions, from the whole text or from the pieces around an offset.

#include "korvax/service/service_p.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceOutline, FormsTheirItemsAndTheFormAtAnOffset)
{
    // '(' at 0, 3, 19 and 22; ')' at 7, 15 and 17 (closing nothing).
    const std::string text = "(a (b c) ; x\n d) ) (e (f";
    const korvax::service::Outline o(std::make_shared<const std::string>(text));
    ASSERT_EQ(o.Forms().size(), 4u);
    // A nested form counts as one item, its opening parenthesis, and its own items are not
    // repeated in the outer form: form 0 gives "a ( d", without b, c or the comment.
    auto items = [&](int form) {
        std::string out;
        for (int t : o.Items(o.Forms()[form]))
            out += std::string(out.empty() ? "" : " ") + std::string(o.TextOf(t));
        return out;
    };
    EXPECT_EQ(items(0), "a ( d");
    EXPECT_EQ(items(1), "b c");
    EXPECT_EQ(items(2), "e (");
    EXPECT_EQ(items(3), "f");
    EXPECT_EQ(o.Forms()[1].parent, 0);
    EXPECT_EQ(o.Forms()[3].parent, 2);
    // A form the text never closes has no closing token, so close is -1.
    EXPECT_EQ(o.Forms()[2].close, -1);
    EXPECT_EQ(o.TextOf(o.Head(1)), "b");
    // An offset lies between two characters, so a form holds the offsets after its '(' up to the
    // one just before its ')'. Form 1 spans 3 to 7: offset 3 is still in form 0, 4 and 7 are in
    // form 1, and 8 is back in form 0. The unclosed form 3 reaches the end of the text.
    struct Case {
        std::size_t offset;
        int form;
    } cases[] = {
        {0, -1}, {1, 0}, {3, 0}, {4, 1}, {7, 1}, {8, 0}, {15, 0}, {16, -1},
        {19, -1}, {20, 2}, {22, 2}, {23, 3}, {text.size(), 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(o.FormAt(c.offset), c.form) << c.offset;
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(o.FormOpenedBy(o.Forms()[f].open), f);
    // Token 1 is the name a, which opens nothing.
    EXPECT_EQ(o.FormOpenedBy(1), -1);
}

TEST(ServiceTextIndex, ThePiecesAroundAnOffsetAnswerAsTheWholeText)
{
    const std::string text = "; lead\n(defrule (a) => (b \"x\")) ; tail\n#else (c (d e)\n(f";
    auto shared = std::make_shared<const std::string>(text);
    const korvax::service::Outline whole(shared);
    auto index = std::make_shared<const korvax::service::TextIndex>(shared);
    for (std::size_t offset = 0; offset <= text.size(); ++offset) {
        const auto around = korvax::service::Outline::Around(index, offset);
        // Names a token by offset and text, as in "7(" or "8defrule", since its index may differ
        // between the pieces and the whole text.
        auto describe = [&](const korvax::service::Outline &o, int token) {
            return token < 0 ? std::string("none")
                             : std::to_string(o.Tokens()[token].offset) + std::string(o.TextOf(token));
        };
        auto form = [&](const korvax::service::Outline &o) {
            const int f = o.FormAt(offset);
            return f < 0 ? std::string("top")
                         : describe(o, o.Forms()[f].open) + "/" + describe(o, o.Head(f)) + "/" +
                               std::to_string(static_cast<int>(o.Forms()[f].role));
        };
        EXPECT_EQ(describe(*around, around->TokenBefore(offset)), describe(whole, whole.TokenBefore(offset)))
            << offset;
        EXPECT_EQ(describe(*around, around->TokenAt(offset)), describe(whole, whole.TokenAt(offset))) << offset;
        EXPECT_EQ(form(*around), form(whole)) << offset;
    }
}

} // namespace
