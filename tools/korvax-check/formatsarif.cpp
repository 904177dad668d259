// The sarif format: one SARIF 2.1.0 log with one run. The tool's driver
// lists one rule per diagnostic code; each diagnostic is a result with its
// physical location, its related places, and its suggestions as fixes that
// replace the blamed text.
#include "formats.h"

#include "jsontext.h"
#include "textencoding.h"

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

// Needs a known range; both callers test IsKnown() before they ask for a region.
json Region(const AI_SourceSpan &range)
{
    return {{"startLine", range.start.line},
            {"startColumn", range.start.column},
            {"endLine", range.end.line},
            {"endColumn", range.end.column}};
}

json PhysicalLocation(const std::string &file, const AI_SourceSpan &range)
{
    // Without a known range the key "region" is left out rather than set to null, so the location
    // means the file as a whole.
    json location = {{"artifactLocation", {{"uri", Uri(file)}}}};
    if (range.IsKnown())
        location["region"] = Region(range);
    return location;
}

json Rules()
{
    json rules = json::array();
    // Rules stand in code order from 0, so a rule's index in the array equals its code. The
    // ruleIndex that Result writes depends on this.
    for (int code = 0; code < AI_dcCount; ++code)
        rules.push_back({{"id", AI_DiagnosticCodeText(code)},
                         {"name", AI_DiagnosticName(code)},
                         {"shortDescription", {{"text", AI_DiagnosticSummary(code)}}},
                         {"defaultConfiguration", {{"level", "error"}}}});
    return rules;
}

json Result(const AI_Diagnostic &d)
{
    // json::array is spelled out because nlohmann's braced lists can turn into objects; locations
    // has to be an array even with its single entry.
    json result = {{"ruleId", AI_DiagnosticCodeText(d.code)},
                   {"level", "error"},
                   {"message", {{"text", JsonString(d.message)}}},
                   {"locations", json::array({{{"physicalLocation",
                                                PhysicalLocation(d.file, d.range)}}})}};
    // A code outside the table has no entry in Rules() to point at, so such a result carries its
    // ruleId alone.
    if (d.code >= 0 && d.code < AI_dcCount)
        result["ruleIndex"] = d.code;
    if (!d.related.empty()) {
        json related = json::array();
        // The ids count from 0 afresh in each result.
        int id = 0;
        for (const AI_DiagnosticNote &note : d.related)
            related.push_back(
                {{"id", id++},
                 {"physicalLocation", PhysicalLocation(note.location.file, note.location.range)},
                 {"message", {{"text", JsonString(note.message)}}}});
        result["relatedLocations"] = related;
    }
    // A replacement needs a region to delete, so suggestions without a known range are not written
    // as fixes. Each name becomes a fix of its own, an alternative to the others, and replaces the
    // whole range.
    if (!d.suggestions.empty() && d.range.IsKnown()) {
        json fixes = json::array();
        for (const std::string &name : d.suggestions)
            fixes.push_back(
                {{"description", {{"text", JsonString("Replace with '" + name + "'")}}},
                 {"artifactChanges",
                  json::array({{{"artifactLocation", {{"uri", Uri(d.file)}}},
                                {"replacements",
                                 json::array({{{"deletedRegion", Region(d.range)},
                                               {"insertedContent",
                                                {{"text", JsonString(name)}}}}})}}})}});
        result["fixes"] = fixes;
    }
    return result;
}

// Collects results over all reports and writes nothing before Finish(), since the log is one
// document.
class SarifWriter : public StreamWriter {
public:
    SarifWriter(std::FILE *out, std::string version) : StreamWriter(out), m_version(std::move(version))
    {
    }

    void File(const FileReport &report) override
    {
        for (const AI_Diagnostic &d : report.diagnostics)
            m_results.push_back(Result(d));
    }

    void Finish() override
    {
        const json driver = {{"name", "korvax-check"},
                             {"version", m_version},
                             {"rules", Rules()}};
        const json document = {
            {"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
            {"version", "2.1.0"},
            {"runs", json::array({{{"tool", {{"driver", driver}}}, {"results", m_results}}})}};
        Write(JsonText(document));
    }

private:
    std::string m_version;
    // Starts as an array, not as the default null, so that a run without diagnostics still writes
    // an empty list of results.
    json m_results = json::array();
};

} // namespace

std::unique_ptr<DiagnosticWriter> MakeSarifWriter(std::FILE *out, const std::string &version)
{
    return std::make_unique<SarifWriter>(out, version);
}

} // namespace korvaxcheck
