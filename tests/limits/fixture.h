#ifndef KORVAX_TESTS_LIMITS_FIXTURE_H
#define KORVAX_TESTS_LIMITS_FIXTURE_H

// Shared set-up of the limit tests: the scripts are generated into the
// scratch directory at test time, and one whole analysis of a strategy
// gives what it gave.

#include "tests/support/results.h"
#include "tests/support/scripttest.h"

#include "korvax/korvax.h"

#include <memory>
#include <string>
#include <string_view>

namespace limitstest {

using korvaxtest::Outcome;
using korvaxtest::Printed;

class LimitsTest : public korvaxtest::ScriptTest {
protected:
    void TearDown() override;

    // A fresh strategy over the top-level file, analysed; the strategy stays
    // in m_strategy for the test to inspect.
    Outcome Analyse(const std::string &path);

    std::unique_ptr<AI_CStrategy> m_strategy;
};

// How many times needle occurs in text.
std::size_t Count(std::string_view text, std::string_view needle);

} // namespace limitstest

#endif
