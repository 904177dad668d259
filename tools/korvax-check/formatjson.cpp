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
// have '/' between folders.
#include "formats.h"

#include "jsontext.h"

namespace korvaxcheck {

namespace {

using json = nlohmann::ordered_json;

json Range(const Columns &columns, const std::string &file, const AI_SourceSpan &range)
{
    if (!range.IsKnown())
        return nullptr;
    return {{"line", range.start.line},
            {"column", columns.Of(file, range.start)},
            {"endLine", range.end.line},
            {"endColumn", columns.Of(file, range.end)}};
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

json Diagnostic(const Columns &columns, const AI_Diagnostic &d)
{
    json suggestions = json::array();
    for (const std::string &name : d.suggestions)
        suggestions.push_back(JsonString(name));
    json related = json::array();
    for (const AI_DiagnosticNote &note : d.related)
        related.push_back({{"file", JsonString(SlashPath(note.location.file))},
                           {"range", Range(columns, note.location.file, note.location.range)},
                           {"message", JsonString(note.message)}});
    return {{"file", JsonString(SlashPath(d.file))},
            {"line", d.line},
            {"range", Range(columns, d.file, d.range)},
            {"severity", Severity(d.severity)},
            {"code", AI_DiagnosticCodeText(d.code)},
            {"name", AI_DiagnosticName(d.code)},
            {"message", JsonString(d.message)},
            {"analyzerMessage", JsonString(d.analyzerMessage)},
            {"suggestions", suggestions},
            {"related", related}};
}

class JsonWriter : public StreamWriter {
public:
    JsonWriter(std::FILE *out, std::string version, const Columns &columns)
        : StreamWriter(out), m_version(std::move(version)), m_columns(columns)
    {
    }

    void File(const FileReport &report) override
    {
        json diagnostics = json::array();
        for (const AI_Diagnostic &d : report.diagnostics)
            diagnostics.push_back(Diagnostic(m_columns, d));
        m_files.push_back({{"file", JsonString(SlashPath(report.file))},
                           {"correct", report.correct},
                           {"summary", {{"files", report.files}, {"constants", report.constants}}},
                           {"diagnostics", diagnostics}});
        m_tally.Add(report);
    }

    void Finish() override
    {
        json document = {{"version", 1},
                         {"tool", {{"name", "korvax-check"}, {"version", m_version}}},
                         {"files", m_files},
                         {"counts", Counts(m_tally)}};
        // Bytes are the columns' unit when the document names none.
        if (m_columns.Unit() != ColumnUnit::bytes)
            document["columnUnit"] = m_columns.Unit() == ColumnUnit::utf16 ? "utf-16" : "chars";
        Write(JsonText(document));
    }

private:
    std::string m_version;
    Columns m_columns;
    json m_files = json::array();
    ErrorTally m_tally;
};

} // namespace

std::unique_ptr<DiagnosticWriter> MakeJsonWriter(std::FILE *out, const std::string &version,
                                                 const Columns &columns)
{
    return std::make_unique<JsonWriter>(out, version, columns);
}

} // namespace korvaxcheck
