// SPDX-License-Identifier: MIT
// The text format: each diagnostic as the analyzer's message, one per line,
// exactly as the first-error report writes its one message. A message
// without a place (a file that cannot be opened) gets the place of the load
// that names it, file(line): first, as the others have it. After the last
// FILE, a line that counts them.
#include "formats.h"
#include "terminal.h"

#include <string>

namespace korvaxcheck {

namespace {

class TextWriter : public StreamWriter {
public:
    explicit TextWriter(std::FILE *out) : StreamWriter(out), m_terminal(IsTerminal(out)) {}

    void Diagnostic(const AI_Diagnostic &d) override
    {
        const std::string place = d.file + "(" + std::to_string(d.range.start.line) + "): ";
        if (d.range.IsKnown() && d.analyzerMessage.compare(0, d.file.size() + 1, d.file + "(") != 0)
            Write(m_terminal ? EscapeControls(place) : place);
        // As the first-error message: escaped on a terminal.
        Write(m_terminal ? EscapeControls(d.analyzerMessage) : d.analyzerMessage);
        Write("\n");
        m_tally.Add(d);
    }

    void File(const FileReport &) override { Flush(); }

    void Finish() override
    {
        Write(m_terminal ? m_tally.SummaryLine(EscapeControls)
                         : m_tally.SummaryLine([](std::string_view m) { return std::string(m); }));
        Flush();
    }

private:
    bool m_terminal;
    ErrorTally m_tally;
};

} // namespace

std::unique_ptr<DiagnosticWriter> MakeTextWriter(std::FILE *out)
{
    return std::make_unique<TextWriter>(out);
}

} // namespace korvaxcheck
