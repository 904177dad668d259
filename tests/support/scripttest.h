// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_SUPPORT_SCRIPTTEST_H
#define KORVAX_TESTS_SUPPORT_SCRIPTTEST_H

#include "tests/support/results.h"
#include "tests/support/scratchdir.h"
#include "tests/support/vocabulary.h"

#include "korvax/korvax.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace korvaxtest {

// A test over script files: the built-in vocabulary and a scratch directory
// of its own. Afterwards what a parse or an analysis leaves in the process
// is put back: no constants, block expansion on, the standard random draws.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterVocabulary(); }

    void TearDown() override
    {
        m_strategy.reset();
        AI_DeleteConstants();
        AI_CParser::EnableExpandBlocks(1);
        korvax::SetRandomSource(nullptr);
    }

    // The path of a file in the scratch directory, as the analysis sees it.
    std::string Path(std::string_view name) const { return m_scratch.Path(name); }

    // Writes a script file into the scratch directory; returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const
    {
        return m_scratch.Write(name, bytes);
    }

    // A fresh strategy over the top-level file, analysed; the strategy stays
    // in m_strategy for the test to inspect.
    Outcome Analyse(const std::string &path)
    {
        m_strategy = std::make_unique<AI_CStrategy>("Strategy", path.c_str(), AI_gsSettings);
        return Capture([&] { m_strategy->Analyze(); });
    }

    const ScratchDir m_scratch;
    const std::filesystem::path m_dir = m_scratch.Dir();
    std::unique_ptr<AI_CStrategy> m_strategy;
};

} // namespace korvaxtest

#endif
