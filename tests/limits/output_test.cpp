// SPDX-License-Identifier: MIT
// Output that would grow without bound: every load inlines the file it
// loaded, so files that each load the next one twice print 2^n copies of the
// last. A capped stream stops the pretty-print and the walk at the cap.
#include "fixture.h"

#include <sstream>
#include <string>

namespace limitstest {
namespace {

TEST(LimitedStreamBuf, PassesBytesUpToTheLimitAndFailsAfter)
{
    std::stringbuf target;
    korvax::CLimitedStreamBuf limited(&target, 5);
    std::ostream os(&limited);
    os << "abc" << 'd' << 'e';
    EXPECT_TRUE(os.good());
    EXPECT_FALSE(limited.IsExceeded());
    os << 'f';
    EXPECT_FALSE(os.good());
    EXPECT_TRUE(limited.IsExceeded());
    os.clear();
    os << "g";
    EXPECT_FALSE(os.good());
    EXPECT_TRUE(limited.Finish());
    EXPECT_EQ(target.str(), "abcde");
}

// A write that would pass the limit is refused whole, across the pieces in
// which the buffer hands bytes on.
TEST(LimitedStreamBuf, RefusesAWriteThatWouldPassTheLimitWhole)
{
    const std::string block(100000, 'x');
    std::stringbuf target;
    korvax::CLimitedStreamBuf limited(&target, 250000);
    std::ostream os(&limited);
    os << block << block;
    os.flush(); // hands on what is collected
    EXPECT_EQ(target.str().size(), 200000u);
    os << block;
    EXPECT_FALSE(os.good());
    EXPECT_TRUE(limited.IsExceeded());
    EXPECT_TRUE(limited.Finish());
    EXPECT_EQ(target.str(), block + block);
}

// A target that stops taking bytes fails the stream and Finish.
TEST(LimitedStreamBuf, ATargetThatRefusesFailsTheStream)
{
    struct Refusing : std::streambuf {
        int_type overflow(int_type) override { return traits_type::eof(); }
    } target;
    korvax::CLimitedStreamBuf limited(&target, 1 << 20);
    std::ostream os(&limited);
    for (int i = 0; i < 100000 && os.good(); ++i)
        os << "line" << std::endl;
    EXPECT_FALSE(os.good());
    EXPECT_FALSE(limited.IsExceeded());
    EXPECT_FALSE(limited.Finish());
}

TEST_F(LimitsTest, DoublingLoadsStopAtTheCapOfTheirStream)
{
    const int kFiles = 48; // 2^47 copies of the last file uncapped
    for (int i = 0; i + 1 < kFiles; ++i) {
        const std::string next = "d" + std::to_string(i + 1);
        Write("d" + std::to_string(i) + ".per",
              "(load \"" + next + "\")\n(load \"" + next + "\")\n");
    }
    Write("d" + std::to_string(kFiles - 1) + ".per", "(defconst leaf 1)\n");
    const Outcome outcome = Analyse(Path("d0.per"));
    ASSERT_TRUE(outcome.ok) << outcome.message;

    const std::uint64_t kCap = 1 << 20;
    std::stringbuf printed;
    korvax::CLimitedStreamBuf limited(&printed, kCap);
    std::ostream os(&limited);
    m_strategy->PrettyPrint(os, 0);
    EXPECT_TRUE(limited.IsExceeded());
    EXPECT_LE(printed.str().size(), kCap);
    EXPECT_GT(printed.str().size(), kCap - 4096);

    std::stringbuf walked;
    korvax::CLimitedStreamBuf limitedWalk(&walked, kCap);
    std::ostream walk(&limitedWalk);
    AI_WalkTree(m_strategy.get(), [&](AI_CObject *object, int) {
        walk << object->GetDescription() << '\n';
        return walk.good() ? 1 : 0;
    });
    EXPECT_TRUE(limitedWalk.IsExceeded());
    EXPECT_LE(walked.str().size(), kCap);
}

} // namespace
} // namespace limitstest
