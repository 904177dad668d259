// SPDX-License-Identifier: MIT
#ifndef KORVAX_FUZZ_PROJECT_HARNESS_H
#define KORVAX_FUZZ_PROJECT_HARNESS_H

// One case of the project file fuzzer, shared with the regression tests.
//
// A case is korvax.json, then after a kFileMarker (harness.h) a.per, after
// another b.per; all three are written into the scratch directory. The
// project file is read, and also handed over as an editor's configuration
// ({"korvax": ...}); then a.per is opened in a language service that reads
// the project file as the server does, and analysed. The reader may only
// succeed or throw its own error, which names the file; a project that
// cannot be read must be reported, with the reader's message, as the one
// diagnostic of the project file; every diagnostic of a case file must lie
// inside it.

#include "harness.h"

#include <string>
#include <string_view>

namespace korvaxfuzz {

std::string RunProjectCase(const korvaxtest::ScratchDir &dir, std::string_view input);

} // namespace korvaxfuzz

#endif
