#ifndef KORVAX_TESTS_LIMITS_FIXTURE_H
#define KORVAX_TESTS_LIMITS_FIXTURE_H

// Shared set-up of the limit tests: the built-in vocabulary, a scratch
// directory the scripts are generated into at test time, and one whole
// analysis of a strategy with what it gave.

#include "korvax/korvax.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace limitstest {

// What an analysis gave: success, or its one exception.
struct Outcome {
    bool ok = false;
    bool parseException = false; // AI_CParseException (else another CException)
    bool fileException = false;  // CFileException
    int cause = -1;
    int line = 0;
    std::string file;            // the parse exception's or the file exception's
    std::string param;           // the parse exception's quoted text
    std::string message;         // the whole message, however long
};

class LimitsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Path(const std::string &name) const;
    // Writes the bytes into the scratch directory; returns the file's path.
    std::string Write(const std::string &name, std::string_view bytes) const;

    // A fresh strategy over the top-level file, analysed; the strategy stays
    // in m_strategy for the test to inspect.
    Outcome Analyse(const std::string &path);

    std::filesystem::path m_dir;
    std::unique_ptr<AI_CStrategy> m_strategy;
};

// The pretty-print of the whole strategy.
std::string Printed(const AI_CStrategy &strategy);

// How many times needle occurs in text.
std::size_t Count(std::string_view text, std::string_view needle);

} // namespace limitstest

#endif
