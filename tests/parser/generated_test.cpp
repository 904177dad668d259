// SPDX-License-Identifier: MIT
// The benchmarks' generated scripts are valid strategies.

#include "fixture.h"

#include "support/scriptgen.h"

namespace {

using parsertest::ParserTest;

// Large generated scripts, at least 262144 bytes each, are run through the full parser for three
// seeds.
TEST_F(ParserTest, GeneratedScriptsPassEveryCheck)
{
    for (unsigned int seed : {1u, 2u, 3u}) {
        const std::string text = scriptgen::GenerateScript(256 * 1024, seed);
        EXPECT_GE(text.size(), 256u * 1024u);
        // The same size and seed must give identical text, so a failing seed can be reproduced.
        EXPECT_EQ(text, scriptgen::GenerateScript(256 * 1024, seed));
        const auto outcome = ParseText(text);
        EXPECT_TRUE(outcome.ok) << "seed " << seed << ": " << outcome.message;
    }
}

} // namespace
