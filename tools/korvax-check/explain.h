// SPDX-License-Identifier: MIT
#ifndef KORVAX_CHECK_EXPLAIN_H
#define KORVAX_CHECK_EXPLAIN_H

// --explain CODE: a diagnostic code's section of docs/diagnostics.md, the
// document itself built into the program so that the two never differ.

#include <optional>
#include <string>

namespace korvaxcheck {

// The text of docs/diagnostics.md.
const char *DiagnosticsDocument();

// The section of the code named (K007, k7, 7 or unknown-symbol): its
// heading and text, without the markup of the heading; none for a name
// that is no code.
std::optional<std::string> Explanation(const std::string &name);

} // namespace korvaxcheck

#endif
