// The gcc format, which editors and CI problem matchers read without set-up:
//   file:line:col: error: message [code]
//   file:line:col: note: did you mean 'x'?
// then the related places as notes, the loads that reached the file last.
// Without a position the place is the file alone.
#include "formats.h"

#include "terminal.h"
#include "textencoding.h"

namespace korvaxcheck {

namespace {

const char *const kBold = "\033[1m";
const char *const kRed = "\033[1;31m";
const char *const kCyan = "\033[1;36m";
const char *const kGreen = "\033[1;32m";
const char *const kReset = "\033[0m";

class GccWriter : public StreamWriter {
public:
    GccWriter(std::FILE *out, bool bColor) : StreamWriter(out), m_bColor(bColor) {}

    void File(const FileReport &report) override
    {
        std::string text;
        for (const AI_Diagnostic &d : report.diagnostics) {
            Line(text, d.file, d.range, "error", kRed, EscapeControls(d.message));
            text += ' ';
            text += Paint(kBold, std::string("[") + AI_DiagnosticCodeText(d.code) + "]");
            text += '\n';
            for (const std::string &name : d.suggestions) {
                Line(text, d.file, d.range, "note", kCyan,
                     "did you mean '" + Paint(kGreen, EscapeControls(name)) + "'?");
                text += '\n';
            }
            for (const AI_DiagnosticNote &note : d.related) {
                Line(text, note.location.file, note.location.range, "note", kCyan,
                     EscapeControls(note.message));
                text += '\n';
            }
        }
        Write(text);
    }

private:
    std::string Paint(const char *colour, const std::string &text) const
    {
        return m_bColor ? colour + text + kReset : text;
    }

    // The message comes escaped already.
    void Line(std::string &text, const std::string &file, const AI_SourceSpan &range,
              const char *kind, const char *colour, const std::string &message) const
    {
        std::string place = EscapeControls(file);
        if (range.IsKnown())
            place += ':' + std::to_string(range.start.line) + ':' +
                     std::to_string(range.start.column);
        text += Paint(kBold, place + ':');
        text += ' ';
        text += Paint(colour, std::string(kind) + ':');
        text += ' ';
        text += message;
    }

    bool m_bColor;
};

} // namespace

std::unique_ptr<DiagnosticWriter> MakeGccWriter(std::FILE *out, bool bColor)
{
    return std::make_unique<GccWriter>(out, bColor);
}

} // namespace korvaxcheck
