#ifndef KORVAX_TESTS_PARSER_FIXTURE_H
#define KORVAX_TESTS_PARSER_FIXTURE_H

// Shared set-up of the parser tests: the built-in vocabulary, a scratch
// directory for the script files a test writes, and what one parse gave.

#include "korvax/korvax.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace parsertest {

// What a parse gave: success, or the one exception and its message.
struct Outcome {
    bool ok = false;
    bool parseException = false; // AI_CParseException (else another CException)
    int cause = -1;
    int line = 0;
    std::string file;
    std::string message;
    std::string path; // the file that was parsed
    AI_CCommandList *list = nullptr;
};

// Every test gets the built-in vocabulary, a fresh strategy and an empty
// scratch directory; constants registered by a test are removed after it.
class ParserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the bytes to the file (relative to the scratch directory);
    // returns its full path.
    std::string Write(const std::string &name, const std::string &bytes);
    std::string Path(const std::string &name) const;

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

    std::filesystem::path m_dir;
    std::unique_ptr<AI_CStrategy> m_strategy;
    std::unique_ptr<AI_CParser> m_parser;
    int m_nFiles = 0;
};

// Catches what fn throws the way the editor does: as CException &.
template <class Fn>
Outcome Capture(Fn fn)
{
    Outcome outcome;
    try {
        outcome.list = fn();
        outcome.ok = true;
    } catch (CException &e) {
        char buffer[4096];
        e.GetErrorMessage(buffer, sizeof buffer);
        outcome.message = buffer;
        if (auto *parse = dynamic_cast<AI_CParseException *>(&e)) {
            outcome.parseException = true;
            outcome.cause = parse->GetCause();
            outcome.line = parse->GetLine();
            outcome.file = parse->GetFilename();
        }
    }
    return outcome;
}

} // namespace parsertest

#endif
