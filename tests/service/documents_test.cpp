// SPDX-License-Identifier: MIT
// Open documents: edits applied as ranges, in order.

#include "fixture.h"

namespace {

using korvax::service::Position;
using korvax::service::Range;
using korvax::service::TextEdit;
using servicetest::ServiceTest;

// Checks how an open document takes edits: a list is applied one edit after another to the text
// held, and the result of Change tells whether it was accepted. Opening a path again replaces its
// text, so the cases can share doc.per. The last test checks that different spellings of a path
// reach the same document.
TEST_F(ServiceTest, EditsApplyAsRangesInOrder)
{
    struct Case {
        const char *before;
        std::vector<TextEdit> edits;
        const char *after;
    } cases[] = {
        {"(defrule (true) => (resign))",
         {{Range{{0, 10}, {0, 14}}, "false"}},
         "(defrule (false) => (resign))"},
        // Later edits see the text the earlier ones left.
        {"ab\ncd", {{Range{{1, 0}, {1, 0}}, "x"}, {Range{{0, 1}, {1, 1}}, ""}}, "acd"},
        // Line breaks of every kind count; a column past the end is the end.
        {"a\r\nb\rc", {{Range{{1, 0}, {1, 9}}, "B"}, {Range{{2, 1}, {2, 1}}, "!"}}, "a\r\nB\rc!"},
        {"old", {{std::nullopt, "new text"}}, "new text"},
        {"", {{Range{{0, 0}, {0, 0}}, "(load \"x\")\n"}}, "(load \"x\")\n"},
    };
    for (const Case &c : cases) {
        m_service->Open(Path("doc.per"), c.before, 1);
        EXPECT_TRUE(m_service->Change(Path("doc.per"), c.edits, 2)) << c.before;
        EXPECT_EQ(m_service->Text(Path("doc.per")).value_or("<closed>"), c.after) << c.before;
    }
}

TEST_F(ServiceTest, AnEditOutsideTheTextChangesNothing)
{
    m_service->Open(Path("doc.per"), "one\ntwo", 1);
    EXPECT_FALSE(m_service->Change(Path("doc.per"), {{Range{{0, 0}, {0, 1}}, "O"}, {Range{{5, 0}, {5, 1}}, "x"}}, 2));
    // A range whose start lies after its end is refused too.
    EXPECT_FALSE(m_service->Change(Path("doc.per"), {{Range{{1, 2}, {0, 1}}, "x"}}, 2));
    EXPECT_EQ(*m_service->Text(Path("doc.per")), "one\ntwo");
    EXPECT_FALSE(m_service->Change(Path("other.per"), {{std::nullopt, "x"}}, 2));
}

TEST_F(ServiceTest, DocumentsAreHeldUnderTheirNormalPath)
{
    m_service->Open(Path("sub/../doc.per"), "x", 1);
    EXPECT_EQ(m_service->Text(Path("doc.per")).value_or(""), "x");
    m_service->Close(Path("./doc.per"));
    EXPECT_FALSE(m_service->Text(Path("doc.per")));
}

} // namespace
