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
std::string GenerateScript(std::size_t nMinBytes, unsigned int nSeed = 1);

} // namespace scriptgen

#endif
