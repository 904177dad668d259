// SPDX-License-Identifier: MIT
#ifndef KORVAX_FUZZ_SERVER_HARNESS_H
#define KORVAX_FUZZ_SERVER_HARNESS_H

// One case of the language server fuzzer, shared with the regression tests.
//
// A case is the raw byte stream a client would write to the server's
// standard input: framed messages, malformed ones included. The server runs
// in process over it (its own reader and dispatcher, analyses on its
// worker, started without delay) until exit or the end of the input. The
// same bytes are read once more by a reader of their own to know what the
// server was sent; then every message it wrote must be well framed JSON-RPC,
// and its responses, in order, must be exactly one per request (or
// malformed message), with the id the request gave, an error before a
// successful initialize and after shutdown, and nothing else. Every range
// it sends must have non-negative positions, its start not after its end.

#include <string>
#include <string_view>

namespace korvaxfuzz {

// A description of the first expectation the server broke, or "".
std::string RunServerCase(std::string_view input);

} // namespace korvaxfuzz

#endif
