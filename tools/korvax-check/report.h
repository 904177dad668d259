// SPDX-License-Identifier: MIT
#ifndef KORVAX_CHECK_REPORT_H
#define KORVAX_CHECK_REPORT_H

// What korvax-check writes after a successful analysis.

#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

class AI_CStrategy;

namespace korvaxcheck {

// The plain-text summary of the results: top-level file, game settings with
// their display texts, the expand switch, the counts, the files sorted and
// every constant with its values sorted by name.
void WriteSummary(std::ostream &os, const AI_CStrategy &strategy, int expandBlocks);

// The results tree, one line per object, depth first, children in
// GetObjects order, each line indented two spaces more than its parent's. A
// command list already on the path from the root is shown without its
// children. Walked without recursion: no depth limit of its own.
void WriteTree(std::ostream &os, AI_CStrategy &strategy);

// A stream buffer over a C stream that writes through in large pieces and
// does not pass the per-line flushes of std::endl on to the system; the
// owner calls Finish once at the end. escapeControls: the control bytes
// are written escaped, but for line feeds and tabs (the stream is a
// terminal: a file or constant name must not retitle, clear or recolour
// it).
class FileStreamBuf : public std::streambuf {
public:
    explicit FileStreamBuf(std::FILE *file, bool escapeControls = false);
    FileStreamBuf(const FileStreamBuf &) = delete;
    FileStreamBuf &operator=(const FileStreamBuf &) = delete;

    // Flushes what is buffered; whether everything written so far reached
    // the C stream without error.
    bool Finish();

    // The errno of the write that failed; 0 when none did or it set none.
    int Error() const { return m_error; }

protected:
    int_type overflow(int_type ch) override;
    int sync() override { return 0; }

private:
    // last: nothing follows (a C2 held back for the byte after it goes).
    bool WriteBuffer(bool last = false);

    std::FILE *m_file;
    bool m_escape;
    std::string m_carry; // a C2 at a piece's end, escaped with what follows
    bool m_failed = false;
    int m_error = 0;
    char m_buffer[1 << 16];
};

} // namespace korvaxcheck

#endif
