// SPDX-License-Identifier: MIT
#ifndef KORVAX_BASE_WHOLEFILE_H
#define KORVAX_BASE_WHOLEFILE_H

// A whole file or stream read into memory, with its faults told apart from
// its end: the file is opened without blocking and checked once open (a
// path can become a FIFO or a device between a test and the open; such a
// file could block the open, or be read without end), and a read that
// fails is an error, never the end of the text. A descriptor set not to
// block (by whoever shares it) is waited on, not taken as ended.

#include "korvax/base/export.h"

#include <cstddef>
#include <string>

namespace korvax {

enum class ReadOutcome {
    ok,
    missing,    // no such file
    notRegular, // a directory, FIFO, socket or device
    tooLarge,   // more than the limit given
    failed,     // the open or a read failed
};

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::ok;
    std::string error; // why, for a message (the system's words)
    bool Ok() const { return outcome == ReadOutcome::ok; }
};

// The regular file's bytes, at most maxBytes of them.
KORVAX_API ReadResult ReadRegularFile(const std::string &path, std::string &text,
                                      std::size_t maxBytes = static_cast<std::size_t>(-1));

// Everything an open descriptor gives until its end (standard input).
KORVAX_API ReadResult ReadToEnd(int fd, std::string &text);

} // namespace korvax

#endif
