// SPDX-License-Identifier: MIT
// The gcc format, which editors and CI problem matchers read without set-up:
//   file:line:col: error: message [code]
//   file:line:col: note: did you mean 'x'?
// then the related places as notes, the loads that reached the file last;
// after the last FILE, a line that counts the errors.
// Without a position the place is the file alone. Columns count bytes, or
// the unit of --column-unit.
//
// The tty format is the same with the line of each error and related place
// quoted under it, the range marked (for people at a terminal):
//   main.per:1:11: error: Unknown symbol: 'Food-amount'. [K007]
//       1 | (defrule (Food-amount > 5) => (do-nothing))
//         |           ^~~~~~~~~~~
#include "formats.h"

#include "sourcetexts.h"
#include "terminal.h"
#include "textencoding.h"

#include <algorithm>
#include <string>

namespace korvaxcheck {

namespace {

const char *const kBold = "\033[1m";
const char *const kRed = "\033[1;31m";
const char *const kCyan = "\033[1;36m";
const char *const kGreen = "\033[1;32m";
const char *const kReset = "\033[0m";

class GccWriter : public StreamWriter {
public:
    GccWriter(std::FILE *out, bool bColor, const Columns &columns, SourceTexts *pExcerpts)
        : StreamWriter(out), m_bColor(bColor), m_columns(columns), m_pExcerpts(pExcerpts)
    {
    }

    void Diagnostic(const AI_Diagnostic &d) override
    {
        std::string text;
        Line(text, d.file, d.range, "error", kRed, EscapeControls(d.message));
        text += ' ';
        text += Paint(kBold, std::string("[") + AI_DiagnosticCodeText(d.code) + "]");
        text += '\n';
        Excerpt(text, d.file, d.range, kRed);
        for (const std::string &name : d.suggestions) {
            Line(text, d.file, d.range, "note", kCyan,
                 "did you mean '" + Paint(kGreen, EscapeControls(name)) + "'?");
            text += '\n';
        }
        for (const AI_DiagnosticNote &note : d.related) {
            Line(text, note.location.file, note.location.range, "note", kCyan,
                 EscapeControls(note.message));
            text += '\n';
            Excerpt(text, note.location.file, note.location.range, kCyan);
        }
        Write(text);
        m_tally.Add(d);
    }

    void File(const FileReport &) override { Flush(); }

    void Finish() override
    {
        Write(m_tally.SummaryLine(EscapeControls));
        Flush();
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
        std::string place = EscapeControls(SlashPath(file));
        if (range.IsKnown())
            place += ':' + std::to_string(range.start.line) + ':' +
                     std::to_string(m_columns.Of(file, range.start));
        text += Paint(kBold, place + ':');
        text += ' ';
        text += Paint(colour, std::string(kind) + ':');
        text += ' ';
        text += message;
    }

    // With excerpts: the range's first line, and under it a caret at the
    // range's start and tildes to its end (or the line's). A tab before the
    // range stays a tab under it, so that the marks line up.
    void Excerpt(std::string &text, const std::string &file, const AI_SourceSpan &range,
                 const char *colour) const
    {
        if (!m_pExcerpts || !range.IsKnown())
            return;
        const int line = range.start.line;
        const std::string_view source = m_pExcerpts->Line(file, line);
        const int startByte = range.start.column - 1;
        if (startByte < 0 || static_cast<std::size_t>(startByte) > source.size())
            return;
        const int endByte = range.end.line == line ? range.end.column - 1
                                                   : static_cast<int>(source.size());
        const int width = std::max(1, m_pExcerpts->Characters(file, line, endByte) -
                                        m_pExcerpts->Characters(file, line, startByte));
        const std::string number = std::to_string(line);
        const std::string gutter(std::max<std::size_t>(number.size(), 4), ' ');
        const bool utf8 = m_pExcerpts->ReadAsUtf8(file);
        std::string marks;
        for (int i = 0; i < startByte; ++i) {
            const auto byte = static_cast<unsigned char>(source[i]);
            if (byte == '\t')
                marks += '\t';
            else if (!utf8 || byte < 0x80 || byte >= 0xC0)
                marks += ' ';
        }
        text += gutter.substr(number.size()) + number + " | " + EscapeControls(ToUtf8(source)) + '\n';
        text += gutter + " | " + marks + Paint(colour, '^' + std::string(width - 1, '~')) + '\n';
    }

    bool m_bColor;
    Columns m_columns;
    SourceTexts *m_pExcerpts;
    ErrorTally m_tally;
};

} // namespace

std::unique_ptr<DiagnosticWriter> MakeGccWriter(std::FILE *out, bool bColor, const Columns &columns,
                                                SourceTexts *pExcerpts)
{
    return std::make_unique<GccWriter>(out, bColor, columns, pExcerpts);
}

} // namespace korvaxcheck
