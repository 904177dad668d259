// SPDX-License-Identifier: MIT
// The json format: one document per run (docs/json-format.md, and its
// schema docs/korvax-check.schema.json). For each FILE its result and its
// diagnostics:
//   {"version": 1, "tool": {"name": …, "version": …},
//    "files": [{"file": …, "correct": …,
//     "summary": {"files": …, "constants": …},
//     "diagnostics": [{"file", "line", "range", "severity", "code", "name",
//                      "message", "analyzerMessage", "suggestions",
//                      "related": [{"file", "range", "message"}]}]}],
//    "counts": {"errors": …, "distinct": …,
//               "mostFrequent": [{"message": …, "count": …}]}}
// A range is {"line", "column", "endLine", "endColumn"}, or null for an
// error about a file as a whole; columns count bytes, or the unit of
// --column-unit, which the document's "columnUnit" then names. File names
// have '/' between folders. Written as it comes: the head at the first FILE's end,
// each FILE's diagnostics held as text (PendingText) until its result is
// known, the counts last.
#include "formats.h"

#include "jsontext.h"
#include "pendingtext.h"

namespace korvaxcheck {

namespace {

void Range(JsonValue &v, const Columns &columns, const std::string &file,
           const AI_SourceSpan &range)
{
    if (!range.IsKnown()) {
        v.Null();
        return;
    }
    v.Object()
        .Key("line").Number(range.start.line)
        .Key("column").Number(columns.Of(file, range.start))
        .Key("endLine").Number(range.end.line)
        .Key("endColumn").Number(columns.Of(file, range.end))
        .End();
}

const char *Severity(int severity)
{
    switch (severity) {
    case AI_Diagnostic::severityWarning:
        return "warning";
    case AI_Diagnostic::severityNote:
        return "note";
    default:
        return "error";
    }
}

// An element of a FILE's "diagnostics".
std::string DiagnosticText(const Columns &columns, const AI_Diagnostic &d)
{
    JsonValue v(4);
    v.Object().Key("file").String(SlashPath(d.file)).Key("line").Number(d.line).Key("range");
    Range(v, columns, d.file, d.range);
    v.Key("severity").String(Severity(d.severity))
        .Key("code").String(AI_DiagnosticCodeText(d.code))
        .Key("name").String(AI_DiagnosticName(d.code))
        .Key("message").String(d.message)
        .Key("analyzerMessage").String(d.analyzerMessage)
        .Key("suggestions").Array();
    for (const std::string &name : d.suggestions)
        v.String(name);
    v.End().Key("related").Array();
    for (const AI_DiagnosticNote &note : d.related) {
        v.Object().Key("file").String(SlashPath(note.location.file)).Key("range");
        Range(v, columns, note.location.file, note.location.range);
        v.Key("message").String(note.message).End();
    }
    v.End().End();
    return v.Text();
}

class JsonWriter : public StreamWriter {
public:
    JsonWriter(std::FILE *out, std::string version, const Columns &columns)
        : StreamWriter(out), m_version(std::move(version)), m_columns(columns)
    {
    }

    void Diagnostic(const AI_Diagnostic &d) override
    {
        m_pending.Append(m_diagnostics.Next());
        m_pending.Append(DiagnosticText(m_columns, d));
        m_tally.Add(d);
    }

    void File(const FileReport &report) override
    {
        Start();
        Write(m_files.Next());
        JsonValue name(3);
        name.String(SlashPath(report.file));
        JsonValue summary(3);
        summary.Object()
            .Key("files").Number(report.files)
            .Key("constants").Number(report.constants)
            .End();
        Write("{\n      \"file\": " + name.Text() + ",\n      \"correct\": " +
              (report.correct ? "true" : "false") + ",\n      \"summary\": " + summary.Text() +
              ",\n      \"diagnostics\": ");
        if (!m_pending.Take([this](std::string_view text) { Write(text); }))
            m_pendingLost = true;
        Write(m_diagnostics.Close() + "\n    }");
        Flush();
    }

    void Finish() override
    {
        Start();
        Write(m_files.Close() + ",\n  \"counts\": " + CountsText(m_tally, 1));
        // Bytes are the columns' unit when the document names none.
        if (m_columns.Unit() != ColumnUnit::bytes)
            Write(std::string(",\n  \"columnUnit\": \"") +
                  (m_columns.Unit() == ColumnUnit::utf16 ? "utf-16" : "chars") + "\"");
        Write("\n}\n");
        Flush();
    }

    bool Good() const override { return StreamWriter::Good() && !m_pendingLost; }

private:
    // The document's head, once.
    void Start()
    {
        if (m_started)
            return;
        m_started = true;
        JsonValue tool(1);
        tool.Object().Key("name").String("korvax-check").Key("version").String(m_version).End();
        Write("{\n  \"version\": 1,\n  \"tool\": " + tool.Text() + ",\n  \"files\": ");
    }

    std::string m_version;
    Columns m_columns;
    bool m_started = false;
    JsonArray m_files{1};
    JsonArray m_diagnostics{3};
    PendingText m_pending;
    bool m_pendingLost = false;
    ErrorTally m_tally;
};

} // namespace

std::unique_ptr<DiagnosticWriter> MakeJsonWriter(std::FILE *out, const std::string &version,
                                                 const Columns &columns)
{
    return std::make_unique<JsonWriter>(out, version, columns);
}

} // namespace korvaxcheck
