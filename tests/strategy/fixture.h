// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_STRATEGY_FIXTURE_H
#define KORVAX_TESTS_STRATEGY_FIXTURE_H

// Shared set-up of the strategy tests: the support library's script test,
// and readers of what a strategy holds.

#include "tests/support/results.h"
#include "tests/support/scripttest.h"

#include "korvax/korvax.h"

#include <string>
#include <vector>

namespace strategytest {

using korvaxtest::Printed;
using StrategyTest = korvaxtest::ScriptTest;

// The values of a constant by name, as the strategy holds them.
inline std::vector<int> ValuesOf(const AI_CStrategy &strategy, const char *name)
{
    const std::vector<int> *values = strategy.GetConstants().Find(AI_Symbol(name));
    return values ? *values : std::vector<int>{};
}

// The names of the strategy's files, in the table's walk order.
inline std::vector<std::string> FilesOf(const AI_CStrategy &strategy)
{
    std::vector<std::string> files;
    for (const auto &entry : strategy.GetCommandLists())
        files.push_back(entry.GetName());
    return files;
}

// The message of the exception Analyze raises; empty when it succeeds.
inline std::string AnalyzeError(AI_CStrategy &strategy)
{
    return korvaxtest::Capture([&] { strategy.Analyze(); }).message;
}

} // namespace strategytest

#endif
