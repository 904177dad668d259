// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_SUPPORT_RESULTS_H
#define KORVAX_TESTS_SUPPORT_RESULTS_H

// Reading what the library gave: how a call ended, and what an object
// prints.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class AI_CObject;

namespace korvaxtest {

// Success, or the one exception a call ended in.
struct Outcome {
    bool ok = false;
    bool parseException = false; // AI_CParseException (else another CException)
    bool fileException = false;  // CFileException
    int cause = -1;
    int line = 0;
    std::string file;            // the parse exception's or the file exception's
    std::string param;           // the parse exception's quoted text
    std::string message;         // the whole message, however long
};

// Runs fn; an exception is caught the way the front ends catch it, as
// CException &.
Outcome Capture(const std::function<void()> &fn);

// The object's pretty-print from the given indentation level.
std::string Printed(const AI_CObject &object, int level = 0);

// How many times needle occurs in text, without overlaps.
std::size_t Count(std::string_view text, std::string_view needle);

} // namespace korvaxtest

#endif
