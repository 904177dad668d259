// SPDX-License-Identifier: MIT
#ifndef KORVAX_CHECK_JSONTEXT_H
#define KORVAX_CHECK_JSONTEXT_H

// What the JSON and SARIF writers share: script text as JSON strings, the
// error counts, and a document as text with no control character left raw.

#include "formats.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace korvaxcheck {

// A JSON string of script text (valid UTF-8, see ToUtf8).
nlohmann::ordered_json JsonString(std::string_view text);

// {"errors": N, "distinct": M, "mostFrequent": [{"message", "count"}]}.
nlohmann::ordered_json Counts(const ErrorTally &tally);

// The document, indented by two, ending with a line break. Besides the
// characters JSON escapes itself, DEL and U+0080-U+009F are written as
// \u escapes.
std::string JsonText(const nlohmann::ordered_json &document);

} // namespace korvaxcheck

#endif
