#ifndef KORVAX_BENCH_SUPPORT_VOCABULARY_H
#define KORVAX_BENCH_SUPPORT_VOCABULARY_H

namespace benchvocabulary {

// Registers the built-in vocabulary once per process, as the programs do at
// start-up; later calls do nothing.
void Register();

} // namespace benchvocabulary

#endif
