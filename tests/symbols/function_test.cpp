// SPDX-License-Identifier: MIT
// AI_CFunction, the signature record.

#include "korvax/symbols/symbols.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace {

using Params = std::vector<int>;

// EXPECT_STREQ tells a null pointer from an empty string, so the default record must return a real
// empty name. Its id 0 is also the answer AI_Symbol gives for an unknown name.
TEST(Function, DefaultConstructor)
{
    AI_CFunction f;
    EXPECT_EQ(f.GetSID(), 0u);
    EXPECT_STREQ(f.GetName(), "");
    EXPECT_TRUE(f.GetParams().empty());
}

TEST(Function, ConstructorFromCodesSkipsZeros)
{
    struct Case {
        int codes[6];
        Params expected;
    };
    const Case cases[] = {
        {{1, 2, 0, 0, 0, 0}, {1, 2}},
        {{0, 0, 0, 0, 0, 0}, {}},
        {{16, 0, 2, 0, 0, 0}, {16, 2}}, // a 0 does not end the list
        {{0, 0, 0, 0, 0, 5}, {5}},
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {{-1, 0, 40, 0, 0, 0}, {-1, 40}}, // codes are not checked
    };
    // Each row goes through the six-code constructor, which drops zeros and keeps the order of the
    // rest: 16, 0, 2, 0, 0, 0 leaves 16, 2.
    for (const auto &c : cases) {
        AI_CFunction f(350, "players-tribute", c.codes[0], c.codes[1],
                       c.codes[2], c.codes[3], c.codes[4], c.codes[5]);
        EXPECT_EQ(f.GetSID(), 350u);
        EXPECT_STREQ(f.GetName(), "players-tribute");
        EXPECT_EQ(f.GetParams(), c.expected);
    }
}

// The list constructor takes its vector as it stands, so 16, 0, 2 keeps three entries where the
// six-code constructor would keep two.
TEST(Function, ConstructorFromListKeepsZeros)
{
    Params list = {16, 0, 2};
    AI_CFunction f(513, "chat-to-player", list);
    EXPECT_EQ(f.GetParams(), list);
    list.push_back(9); // copied, not shared
    EXPECT_EQ(f.GetParams().size(), 3u);
    AI_CFunction empty(300, "true", Params{});
    EXPECT_TRUE(empty.GetParams().empty());
}

TEST(Function, NameIsCopied)
{
    char buffer[] = "food-amount";
    AI_CFunction f(391, buffer, 1, 2, 0, 0, 0, 0);
    buffer[0] = 'X';
    EXPECT_STREQ(f.GetName(), "food-amount");
}

// Records a and b differ in name and parameters yet compare equal, while a and c share both and
// differ by id alone.
TEST(Function, EqualityComparesIdsOnly)
{
    AI_CFunction a(300, "true", 0, 0, 0, 0, 0, 0);
    AI_CFunction b(300, "other-name", 1, 2, 0, 0, 0, 0);
    AI_CFunction c(301, "true", 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(a == b, 1);
    EXPECT_EQ(b == a, 1);
    EXPECT_EQ(a == c, 0);
    EXPECT_EQ(a == a, 1);
    // The operator returns int, not bool, which is why the results above are compared with 1 and
    // 0.
    static_assert(std::is_same_v<decltype(a == b), int>);
}

TEST(Function, RuntimeClass)
{
    AI_CFunction f;
    // Asking through the base reference shows that GetRuntimeClass is overridden virtually.
    CObject const &asObject = f;
    CRuntimeClass const *cls = asObject.GetRuntimeClass();
    EXPECT_EQ(cls, RUNTIME_CLASS(AI_CFunction));
    EXPECT_STREQ(cls->m_lpszClassName, "AI_CFunction");
    EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(cls->m_wSchema, 0xFFFFu);
    EXPECT_EQ(cls->CreateObject(), nullptr); // not created by class name
    EXPECT_TRUE(f.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(f.IsKindOf(RUNTIME_CLASS(AI_CFunction)));
    static_assert(std::is_base_of_v<CObject, AI_CFunction>);
    static_assert(std::has_virtual_destructor_v<AI_CFunction>);
}

} // namespace
