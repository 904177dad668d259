// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_SUPPORT_VOCABULARY_H
#define KORVAX_TESTS_SUPPORT_VOCABULARY_H

namespace korvaxtest {

// Registers the built-in vocabulary the first time it is called in the
// process, as the programs do at start-up; later calls do nothing.
void RegisterVocabulary();

} // namespace korvaxtest

#endif
