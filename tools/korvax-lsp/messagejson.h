// SPDX-License-Identifier: MIT
#ifndef KORVAX_LSP_MESSAGEJSON_H
#define KORVAX_LSP_MESSAGEJSON_H

// A message body parsed as JSON, no deeper than a limit: a value nested
// deeper could not be copied, compared or written out again without
// recursing as deep (100,000 nested arrays are 200 KB).

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string_view>

namespace korvaxlsp {

// Arrays and objects nested inside each other, at most.
constexpr int kMaxJsonNesting = 256;

class NestingTooDeep : public std::runtime_error {
public:
    NestingTooDeep();
};

// Throws nlohmann::json::exception for malformed JSON and NestingTooDeep
// for well-formed JSON nested deeper than kMaxJsonNesting.
nlohmann::json ParseMessage(std::string_view body);

} // namespace korvaxlsp

#endif
