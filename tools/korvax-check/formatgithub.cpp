// SPDX-License-Identifier: MIT
// The github format: one workflow command per diagnostic, which a CI run
// shows as an annotation on the line:
//   ::error file=…,line=…,col=…,endLine=…,endColumn=…,title=…::message
// The suggestions follow the message on lines of their own.
#include "formats.h"

#include "terminal.h"
#include "textencoding.h"

namespace korvaxcheck {

namespace {

// The command's own escapes: '%', CR and LF everywhere, and in a property
// the ':' and ',' that would end it. The other control bytes are escaped
// visibly, so nothing in a message can start a command of its own.
std::string Escaped(const std::string &text, bool bProperty)
{
    std::string out;
    for (char c : ToUtf8(text)) {
        if (c == '%')
            out += "%25";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else if (bProperty && c == ':')
            out += "%3A";
        else if (bProperty && c == ',')
            out += "%2C";
        else
            out += c;
    }
    return EscapeControls(out);
}

class GithubWriter : public StreamWriter {
public:
    GithubWriter(std::FILE *out, const Columns &columns) : StreamWriter(out), m_columns(columns) {}

    void Diagnostic(const AI_Diagnostic &d) override
    {
        std::string text = "::error file=" + Escaped(SlashPath(d.file), true);
        if (d.range.IsKnown()) {
            text += ",line=" + std::to_string(d.range.start.line);
            text += ",col=" + std::to_string(m_columns.Of(d.file, d.range.start));
            text += ",endLine=" + std::to_string(d.range.end.line);
            text += ",endColumn=" + std::to_string(m_columns.Of(d.file, d.range.end));
        }
        text += ",title=" + Escaped(std::string(AI_DiagnosticCodeText(d.code)) + " " +
                                        AI_DiagnosticName(d.code),
                                    true);
        text += "::" + Escaped(d.message, false);
        for (const std::string &name : d.suggestions)
            text += "%0Adid you mean '" + Escaped(name, false) + "'?";
        text += '\n';
        Write(text);
    }

    void File(const FileReport &) override { Flush(); }

private:
    Columns m_columns;
};

} // namespace

std::unique_ptr<DiagnosticWriter> MakeGithubWriter(std::FILE *out, const Columns &columns)
{
    return std::make_unique<GithubWriter>(out, columns);
}

} // namespace korvaxcheck
