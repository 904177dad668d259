// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_LIMITS_FIXTURE_H
#define KORVAX_TESTS_LIMITS_FIXTURE_H

// The limit tests generate their scripts into the scratch directory at test
// time and analyse them whole.

#include "tests/support/results.h"
#include "tests/support/scripttest.h"

namespace limitstest {

using LimitsTest = korvaxtest::ScriptTest;
using korvaxtest::Count;
using korvaxtest::Outcome;
using korvaxtest::Printed;

} // namespace limitstest

#endif
