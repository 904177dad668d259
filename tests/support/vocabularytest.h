// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_SUPPORT_VOCABULARYTEST_H
#define KORVAX_TESTS_SUPPORT_VOCABULARYTEST_H

// Fixtures for the tests that change the symbol table itself, and counts of
// what it holds.

#include "korvax/symbols/symbols.h"

#include <gtest/gtest.h>

#include <string>

namespace korvaxtest {

// The symbol table is process-wide. Every test starts from a known state
// and leaves the standard one behind: the built-in vocabulary, no
// constants. (The next-constant counter cannot be rewound; tests about it
// reason relative to where it stands.)
inline void ResetToBuiltins()
{
    AI_DeleteAll();
    AI_AddBuiltins();
}

// Starts with the built-in vocabulary and nothing else.
class Vocabulary : public ::testing::Test {
protected:
    void SetUp() override { ResetToBuiltins(); }
    void TearDown() override { ResetToBuiltins(); }
};

// Starts with all tables empty.
class EmptyTables : public ::testing::Test {
protected:
    void SetUp() override { AI_DeleteAll(); }
    void TearDown() override { ResetToBuiltins(); }
};

// Number of registered ids in [first, last] (by name: every test symbol
// has a non-empty name).
inline int CountRegistered(unsigned int first, unsigned int last)
{
    int n = 0;
    for (unsigned int id = first; id <= last; ++id)
        n += !AI_String(id).empty();
    return n;
}

template <typename Pred>
int CountIds(unsigned int first, unsigned int last, Pred pred)
{
    int n = 0;
    for (unsigned int id = first; id <= last; ++id)
        n += pred(id) != 0;
    return n;
}

} // namespace korvaxtest

#endif
