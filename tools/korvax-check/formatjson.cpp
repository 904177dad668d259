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
// error about a file as a whole; columns count bytes. File names have '/'
// between folders.
#include "formats.h"

#include "jsontext.h"

namespace korvaxcheck {

namespace {

using json = nlohmann::ordered_json;

json Range(const AI_SourceSpan &range)
{
    if (!range.IsKnown())
        return nullptr;
    return {{"line", range.start.line},
            {"column", range.start.column},
            {"endLine", range.end.line},
            {"endColumn", range.end.column}};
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

json Diagnostic(const AI_Diagnostic &d)
{
    json suggestions = json::array();
    for (const std::string &name : d.suggestions)
        suggestions.push_back(JsonString(name));
    json related = json::array();
    for (const AI_DiagnosticNote &note : d.related)
        related.push_back({{"file", JsonString(SlashPath(note.location.file))},
                           {"range", Range(note.location.range)},
                           {"message", JsonString(note.message)}});
    return {{"file", JsonString(SlashPath(d.file))},
            {"line", d.line},
            {"range", Range(d.range)},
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
    JsonWriter(std::FILE *out, std::string version) : StreamWriter(out), m_version(std::move(version))
    {
    }

    void File(const FileReport &report) override
    {
        json diagnostics = json::array();
        for (const AI_Diagnostic &d : report.diagnostics)
            diagnostics.push_back(Diagnostic(d));
        m_files.push_back({{"file", JsonString(SlashPath(report.file))},
                           {"correct", report.correct},
                           {"summary", {{"files", report.files}, {"constants", report.constants}}},
                           {"diagnostics", diagnostics}});
        m_tally.Add(report);
    }

    void Finish() override
    {
        const json document = {{"version", 1},
                               {"tool", {{"name", "korvax-check"}, {"version", m_version}}},
                               {"files", m_files},
                               {"counts", Counts(m_tally)}};
        Write(JsonText(document));
    }

private:
    std::string m_version;
    json m_files = json::array();
    ErrorTally m_tally;
};

} // namespace

std::unique_ptr<DiagnosticWriter> MakeJsonWriter(std::FILE *out, const std::string &version)
{
    return std::make_unique<JsonWriter>(out, version);
}

} // namespace korvaxcheck
