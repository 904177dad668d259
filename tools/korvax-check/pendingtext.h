// SPDX-License-Identifier: MIT
#ifndef KORVAX_CHECK_PENDINGTEXT_H
#define KORVAX_CHECK_PENDINGTEXT_H

// Text finished before what must precede it in the output is known: held in
// memory up to a megabyte, in an unnamed temporary file past that (in
// memory still when no such file can be made), so that a long wait costs
// disk, not memory.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace korvaxcheck {

class PendingText {
public:
    PendingText() = default;
    PendingText(const PendingText &) = delete;
    PendingText &operator=(const PendingText &) = delete;
    ~PendingText();

    void Append(std::string_view text);
    // Hands the text on piece by piece, in order, then holds none. False
    // when part of it was lost (the temporary file failed).
    bool Take(const std::function<void(std::string_view)> &write);

private:
    std::string m_memory;
    std::FILE *m_file = nullptr;
    bool m_spilled = false; // something went to the file
    bool m_failed = false;
};

} // namespace korvaxcheck

#endif
