// SPDX-License-Identifier: MIT
#ifndef KORVAX_BENCH_SUPPORT_SCRIPTGEN_H
#define KORVAX_BENCH_SUPPORT_SCRIPTGEN_H

// Generated strategy scripts for benchmarks: valid text that passes every
// check of the analyzer, built from the registered vocabulary.

#include <cstddef>
#include <string>

namespace scriptgen {

// A script of at least nMinBytes bytes: rules whose facts and actions are
// drawn from the registered vocabulary with arguments their signatures
// accept (parameter symbols, integers in range, strings, relational
// operators as words and signs, constants defined earlier in the text),
// operator conditions, comments, CR LF and LF line ends, escapes in strings
// and conditional blocks over defines. The same seed gives the same text.
// It loads no other file.
//
// The built-in vocabulary must be registered (AI_AddBuiltins). Parsing the
// text registers its constants, named "gen-const-<n>". Throws
// std::logic_error when no fact or action is registered.
//
// With short rules: one fact's test and one action per rule (about 140
// bytes), no operators or blocks, drawn from the first few facts and
// actions only, so that the symbols and the vocabulary's lookups are those
// of a small vocabulary.
enum class RuleSize { mixed, shortRules };
std::string GenerateScript(std::size_t nMinBytes, unsigned int nSeed = 1,
                           RuleSize size = RuleSize::mixed);

} // namespace scriptgen

#endif
