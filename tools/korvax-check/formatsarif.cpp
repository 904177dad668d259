// SPDX-License-Identifier: MIT
// The sarif format: one SARIF 2.1.0 log with one run. The tool's driver
// lists one rule per diagnostic code; each diagnostic is a result with its
// physical location, its related places, and its suggestions as fixes that
// replace the blamed text. Columns count UTF-16 code units (characters with
// --column-unit chars), as the log's
// columnKind says and as its readers assume; each rule's helpUri is the
// code's section of the documentation. The run's properties hold the error
// counts as the json format gives them.
#include "formats.h"

#include "jsontext.h"
#include "sourcetexts.h"
#include "textencoding.h"

#include <cctype>

#ifndef KORVAX_CHECK_HOMEPAGE
#define KORVAX_CHECK_HOMEPAGE "https://scrivet.vantrell.example"
#endif

namespace korvaxcheck {

namespace {

using json = nlohmann::ordered_json;

// A URI reference for a file name: relative names stay relative, absolute
// ones become file URIs; '\' separates directories like '/'; every byte
// outside the unreserved set and '/' is percent-encoded.
std::string Uri(const std::string &file)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = !file.empty() && (file[0] == '/' || file[0] == '\\') ? "file://" : "";
    for (char c : file) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            uri += '/';
        } else if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                   (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                   c == '~' || c == '/') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri;
}

// The anchor of a code's heading, "### K007 unknown-symbol", in the
// documentation as a forge renders it.
std::string HelpUri(int code)
{
    std::string anchor = std::string(AI_DiagnosticCodeText(code)) + "-" + AI_DiagnosticName(code);
    for (char &c : anchor)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::string(KORVAX_CHECK_HOMEPAGE) + "/docs/diagnostics.md#" + anchor;
}

json Rules()
{
    json rules = json::array();
    for (int code = 0; code < AI_dcCount; ++code)
        rules.push_back({{"id", AI_DiagnosticCodeText(code)},
                         {"name", AI_DiagnosticName(code)},
                         {"shortDescription", {{"text", AI_DiagnosticSummary(code)}}},
                         {"helpUri", HelpUri(code)},
                         {"defaultConfiguration", {{"level", "error"}}}});
    return rules;
}

// The results of the diagnostics, their columns in UTF-16 code units or
// characters.
class Results {
public:
    explicit Results(const Columns &columns) : m_columns(columns) {}

    json Result(const AI_Diagnostic &d) const
    {
        json result = {{"ruleId", AI_DiagnosticCodeText(d.code)},
                       {"level", "error"},
                       {"message", {{"text", JsonString(d.message)}}},
                       {"locations", json::array({{{"physicalLocation",
                                                    PhysicalLocation(d.file, d.range)}}})}};
        if (d.code >= 0 && d.code < AI_dcCount)
            result["ruleIndex"] = d.code;
        if (!d.related.empty()) {
            json related = json::array();
            int id = 0;
            for (const AI_DiagnosticNote &note : d.related)
                related.push_back(
                    {{"id", id++},
                     {"physicalLocation", PhysicalLocation(note.location.file, note.location.range)},
                     {"message", {{"text", JsonString(note.message)}}}});
            result["relatedLocations"] = related;
        }
        if (!d.suggestions.empty() && d.range.IsKnown()) {
            json fixes = json::array();
            for (const std::string &name : d.suggestions)
                fixes.push_back(
                    {{"description", {{"text", JsonString("Replace with '" + name + "'")}}},
                     {"artifactChanges",
                      json::array({{{"artifactLocation", {{"uri", Uri(d.file)}}},
                                    {"replacements",
                                     json::array({{{"deletedRegion", Region(d.file, d.range)},
                                                   {"insertedContent",
                                                    {{"text", JsonString(name)}}}}})}}})}});
            result["fixes"] = fixes;
        }
        return result;
    }

private:
    int Column(const std::string &file, AI_SourcePosition p) const { return m_columns.Of(file, p); }

    json Region(const std::string &file, const AI_SourceSpan &range) const
    {
        return {{"startLine", range.start.line},
                {"startColumn", Column(file, range.start)},
                {"endLine", range.end.line},
                {"endColumn", Column(file, range.end)}};
    }

    json PhysicalLocation(const std::string &file, const AI_SourceSpan &range) const
    {
        json location = {{"artifactLocation", {{"uri", Uri(file)}}}};
        if (range.IsKnown())
            location["region"] = Region(file, range);
        return location;
    }

    Columns m_columns;
};

class SarifWriter : public StreamWriter {
public:
    SarifWriter(std::FILE *out, std::string version, const Columns &columns)
        : StreamWriter(out), m_version(std::move(version)), m_results(columns),
          m_columnKind(columns.Unit() == ColumnUnit::chars ? "unicodeCodePoints" : "utf16CodeUnits")
    {
    }

    void File(const FileReport &report) override
    {
        for (const AI_Diagnostic &d : report.diagnostics)
            m_list.push_back(m_results.Result(d));
        m_tally.Add(report);
    }

    void Finish() override
    {
        const json driver = {{"name", "korvax-check"},
                             {"version", m_version},
                             {"informationUri", KORVAX_CHECK_HOMEPAGE},
                             {"rules", Rules()}};
        // The run itself went through: what it found is in the results.
        const json invocation = {{"executionSuccessful", true}};
        const json run = {{"tool", {{"driver", driver}}},
                          {"invocations", json::array({invocation})},
                          {"columnKind", m_columnKind},
                          {"results", m_list},
                          {"properties", {{"errorCounts", Counts(m_tally)}}}};
        const json document = {{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
                               {"version", "2.1.0"},
                               {"runs", json::array({run})}};
        Write(JsonText(document));
    }

private:
    std::string m_version;
    Results m_results;
    const char *m_columnKind;
    json m_list = json::array();
    ErrorTally m_tally;
};

} // namespace

std::unique_ptr<DiagnosticWriter> MakeSarifWriter(std::FILE *out, const std::string &version,
                                                  const Columns &columns)
{
    return std::make_unique<SarifWriter>(out, version, columns);
}

} // namespace korvaxcheck
