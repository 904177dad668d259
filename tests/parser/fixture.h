// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_PARSER_FIXTURE_H
#define KORVAX_TESTS_PARSER_FIXTURE_H

// Shared set-up of the parser tests: a fresh strategy and its parser over
// the scratch directory, and what one parse gave.

#include "tests/support/results.h"
#include "tests/support/scripttest.h"

#include "korvax/korvax.h"

#include <memory>
#include <string>
#include <vector>

namespace parsertest {

// What a parse gave, with the file that was parsed and the list it built.
struct Outcome : korvaxtest::Outcome {
    std::string path;
    AI_CCommandList *list = nullptr;
};

// Catches what fn throws the way the editor does: as CException &.
template <class Fn>
Outcome Capture(Fn fn)
{
    Outcome outcome;
    static_cast<korvaxtest::Outcome &>(outcome) =
        korvaxtest::Capture([&] { outcome.list = fn(); });
    return outcome;
}

// Every test gets the built-in vocabulary, a fresh strategy (m_strategy)
// with its parser and an empty scratch directory.
class ParserTest : public korvaxtest::ScriptTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Parses the file with the parser of the fixture's strategy.
    Outcome ParseFile(const std::string &path);
    // Writes the bytes to a file of a name not used before in the test
    // ("t1.per", "t2.per", ...) and parses it.
    Outcome ParseText(const std::string &bytes);

    // Parses the file in a strategy of its own that collects every error;
    // the diagnostics. The constants it registers are removed after.
    std::vector<AI_Diagnostic> AllErrors(const std::string &path);
    // Expects the first of every error of the file to be the one the
    // outcome of its default parse reports.
    void ExpectFirstOfAllErrors(const Outcome &outcome);

    // Starts a new strategy with these settings (the old one is destroyed).
    void NewStrategy(const AI_GameSettings &settings);

    std::unique_ptr<AI_CParser> m_parser;
    int m_nFiles = 0;
};

} // namespace parsertest

#endif
