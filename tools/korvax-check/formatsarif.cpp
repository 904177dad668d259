// SPDX-License-Identifier: MIT
// The sarif format: one SARIF 2.1.0 log with one run. The tool's driver
// lists one rule per diagnostic code; each diagnostic is a result with its
// physical location, its related places, and its suggestions as fixes that
// replace the blamed text. Columns count UTF-16 code units (characters with
// --column-unit chars), as the log's
// columnKind says and as its readers assume; each rule's helpUri is the
// code's section of the documentation. The run's properties hold the error
// counts as the json format gives them. Written as it comes: the head
// before the first result, each result as it is found, the counts last.
#include "formats.h"

#include "jsontext.h"
#include "textencoding.h"

#include <cctype>

#ifndef KORVAX_CHECK_HOMEPAGE
#define KORVAX_CHECK_HOMEPAGE "https://scrivet.vantrell.example"
#endif

namespace korvaxcheck {

namespace {

// A URI reference for a file name: relative names stay relative, absolute
// ones become file URIs; '\' separates directories like '/'; every byte
// outside the unreserved set and '/' is percent-encoded.
std::string Uri(const std::string &file)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = !file.empty() && (file[0] == '/' || file[0] == '\\') ? "file://" : "";
    for (char c : file) {
        // Plain char may be signed, and a byte above 0x7F would then be negative and index kHex
        // out of its bounds below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            uri += '/';
        } else if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                   (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                   c == '~' || c == '/') {
            uri += c;
        } else {
            uri += '%';
            // High half first: a space, 0x20, gives %20, and a two-byte UTF-8 character such as C3
            // A9 gives %C3%A9.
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

// The driver's rules, as a value at depth.
void Rules(JsonValue &v)
{
    v.Array();
    for (int code = 0; code < AI_dcCount; ++code)
        v.Object()
            .Key("id").String(AI_DiagnosticCodeText(code))
            .Key("name").String(AI_DiagnosticName(code))
            .Key("shortDescription").Object().Key("text").String(AI_DiagnosticSummary(code)).End()
            .Key("helpUri").String(HelpUri(code))
            .Key("defaultConfiguration").Object().Key("level").String("error").End()
            .End();
    v.End();
}

// The results of the diagnostics, their columns in UTF-16 code units or
// characters.
class Results {
public:
    explicit Results(const Columns &columns) : m_columns(columns) {}

    // An element of the run's "results".
    std::string Result(const AI_Diagnostic &d) const
    {
        JsonValue v(4);
        v.Object()
            .Key("ruleId").String(AI_DiagnosticCodeText(d.code))
            .Key("level").String("error")
            .Key("message").Object().Key("text").String(d.message).End()
            .Key("locations").Array().Object().Key("physicalLocation");
        PhysicalLocation(v, d.file, d.range);
        v.End().End();
        if (d.code >= 0 && d.code < AI_dcCount)
            v.Key("ruleIndex").Number(d.code);
        if (!d.related.empty()) {
            v.Key("relatedLocations").Array();
            int id = 0;
            for (const AI_DiagnosticNote &note : d.related) {
                v.Object().Key("id").Number(id++).Key("physicalLocation");
                PhysicalLocation(v, note.location.file, note.location.range);
                v.Key("message").Object().Key("text").String(note.message).End().End();
            }
            v.End();
        }
        if (!d.suggestions.empty() && d.range.IsKnown()) {
            v.Key("fixes").Array();
            for (const std::string &name : d.suggestions) {
                v.Object()
                    .Key("description").Object().Key("text").String("Replace with '" + name + "'").End()
                    .Key("artifactChanges").Array().Object()
                    .Key("artifactLocation").Object().Key("uri").String(Uri(d.file)).End()
                    .Key("replacements").Array().Object().Key("deletedRegion");
                Region(v, d.file, d.range);
                v.Key("insertedContent").Object().Key("text").String(name).End()
                    .End().End() // the replacement
                    .End().End() // the artifact change
                    .End();      // the fix
            }
            v.End();
        }
        v.End();
        return v.Text();
    }

private:
    int Column(const std::string &file, AI_SourcePosition p) const { return m_columns.Of(file, p); }

    void Region(JsonValue &v, const std::string &file, const AI_SourceSpan &range) const
    {
        v.Object()
            .Key("startLine").Number(range.start.line)
            .Key("startColumn").Number(Column(file, range.start))
            .Key("endLine").Number(range.end.line)
            .Key("endColumn").Number(Column(file, range.end))
            .End();
    }

    void PhysicalLocation(JsonValue &v, const std::string &file, const AI_SourceSpan &range) const
    {
        v.Object().Key("artifactLocation").Object().Key("uri").String(Uri(file)).End();
        if (range.IsKnown()) {
            v.Key("region");
            Region(v, file, range);
        }
        v.End();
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

    void Diagnostic(const AI_Diagnostic &d) override
    {
        Start();
        Write(m_list.Next());
        Write(m_results.Result(d));
        m_tally.Add(d);
    }

    void File(const FileReport &) override { Flush(); }

    void Finish() override
    {
        Start();
        Write(m_list.Close() + ",\n      \"properties\": {\n        \"errorCounts\": " +
              CountsText(m_tally, 4) + "\n      }\n    }\n  ]\n}\n");
        Flush();
    }

private:
    // The log's head up to its results, once.
    void Start()
    {
        if (m_started)
            return;
        m_started = true;
        JsonValue tool(3);
        tool.Object().Key("driver").Object()
            .Key("name").String("korvax-check")
            .Key("version").String(m_version)
            .Key("informationUri").String(KORVAX_CHECK_HOMEPAGE)
            .Key("rules");
        Rules(tool);
        tool.End().End();
        // The run itself went through: what it found is in the results.
        JsonValue invocations(3);
        invocations.Array().Object().Key("executionSuccessful").Bool(true).End().End();
        Write("{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
              "  \"version\": \"2.1.0\",\n  \"runs\": [\n    {\n      \"tool\": " +
              tool.Text() + ",\n      \"invocations\": " + invocations.Text() +
              ",\n      \"columnKind\": \"" + m_columnKind + "\",\n      \"results\": ");
    }

    std::string m_version;
    Results m_results;
    const char *m_columnKind;
    bool m_started = false;
    JsonArray m_list{3};
    ErrorTally m_tally;
};

} // namespace

std::unique_ptr<DiagnosticWriter> MakeSarifWriter(std::FILE *out, const std::string &version,
                                                  const Columns &columns)
{
    return std::make_unique<SarifWriter>(out, version, columns);
}

} // namespace korvaxcheck
