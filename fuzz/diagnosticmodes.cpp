// SPDX-License-Identifier: MIT
#include "diagnosticmodes.h"

#include "harness.h"

#include "formats.h"
#include "sourcetexts.h"

#include "korvax/korvax.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace korvaxfuzz {

namespace {

// The lines of a file as the analyzer counts them (a line ends at "\n"),
// to test 1-based positions with byte columns.
class AnalyzerLines {
public:
    // Stores the length of each line in bytes, without its line feed. The piece after the last
    // line feed counts as a line even when empty: "ab\n" gives the lengths 2 and 0, and an empty
    // text gives one line of length 0.
    explicit AnalyzerLines(std::string_view text)
    {
        std::size_t start = 0;
        for (std::size_t lf; (lf = text.find('\n', start)) != std::string_view::npos; start = lf + 1)
            m_lengths.push_back(static_cast<int>(lf - start));
        m_lengths.push_back(static_cast<int>(text.size() - start));
    }
    int Count() const { return static_cast<int>(m_lengths.size()); }
    bool Inside(AI_SourcePosition p) const
    {
        // A range's end may stand just past the last byte, or at the start
        // of the line after it.
        return p.line >= 1 && p.line <= Count() && p.column >= 1
               && p.column <= m_lengths[p.line - 1] + 1;
    }

private:
    std::vector<int> m_lengths;
};

// Tests reported places against the two script files of a case, whose lines are measured once at
// construction and used for every diagnostic and note.
class PlaceCheck {
public:
    explicit PlaceCheck(const CaseFiles &files)
        : m_pathA(files.pathA), m_pathB(files.pathB), m_linesA(files.textA), m_linesB(files.textB)
    {
    }

    // Returns a description of the first problem, or an empty string when the place is acceptable.
    // The other checks here follow the same convention, so callers pass a non-empty result on.
    std::string Check(const std::string &what, const std::string &file, const AI_SourceSpan &range,
                      int line) const
    {
        // Only the case's two files have known lines; a place in any other file is accepted as it
        // is.
        const AnalyzerLines *lines = file == m_pathA ? &m_linesA : file == m_pathB ? &m_linesB : nullptr;
        if (!lines)
            return {};
        if (line < 0 || line > lines->Count())
            return what + " on line " + std::to_string(line) + " of a file of "
                   + std::to_string(lines->Count()) + " lines";
        if (!range.IsKnown())
            return {};
        // An empty range, with its end equal to its start, is accepted; only an end before the
        // start is refused.
        if (!lines->Inside(range.start) || !lines->Inside(range.end) || range.end < range.start)
            return what + " range " + ShowRange(range) + " does not lie inside " + file;
        return {};
    }

private:
    std::string m_pathA;
    std::string m_pathB;
    AnalyzerLines m_linesA;
    AnalyzerLines m_linesB;
};

// A C stream whose bytes end up in a string once it is closed.
class MemoryStream {
public:
    // The stream keeps the addresses of m_data and m_size and updates them when it is flushed or
    // closed. Both are declared before m_file so that their initializers run before the stream is
    // opened and cannot overwrite what it stores.
    MemoryStream() : m_file(open_memstream(&m_data, &m_size))
    {
        if (!m_file)
            throw std::runtime_error("cannot open a memory stream");
    }
    // A copy would close the same stream and free the same buffer a second time, and the stream
    // would go on writing to the members of the first object.
    MemoryStream(const MemoryStream &) = delete;
    MemoryStream &operator=(const MemoryStream &) = delete;
    ~MemoryStream()
    {
        // Still open when the caller left early, as after a writer's failure. The stream must be
        // closed before its buffer is freed.
        if (m_file)
            std::fclose(m_file);
        std::free(m_data);
    }
    std::FILE *File() const { return m_file; }
    std::string Close()
    {
        // Closing flushes the stream, after which m_data and m_size describe the whole text. The
        // null pointer keeps the destructor from closing it again. Call this at most once, and use
        // File() only before it.
        std::fclose(m_file);
        m_file = nullptr;
        return std::string(m_data, m_size);
    }

private:
    char *m_data = nullptr;
    std::size_t m_size = 0;
    std::FILE *m_file;
};

// Writes the same diagnostics in each output format into memory and returns the first problem
// found. Each writer must report success and write something when there are diagnostics; the JSON
// and SARIF texts must also parse back and hold as many entries as were put in.
std::string WriteFormats(const korvaxcheck::FileReport &report,
                         const std::vector<AI_Diagnostic> &diagnostics)
{
    using korvaxcheck::DiagnosticWriter;
    const std::size_t n = diagnostics.size();
    struct Maker {
        const char *name;
        std::unique_ptr<DiagnosticWriter> (*make)(std::FILE *);
    };
    // Static so that the lambdas below can use it without a capture: only lambdas that capture
    // nothing convert to the plain function pointers in Maker.
    static korvaxcheck::SourceTexts texts;
    using korvaxcheck::ColumnUnit;
    using korvaxcheck::Columns;
    const Maker makers[] = {
        {"text", korvaxcheck::MakeTextWriter},
        {"gcc",
         [](std::FILE *out) { return korvaxcheck::MakeGccWriter(out, false, Columns(ColumnUnit::bytes, texts)); }},
        {"gcc with colour",
         [](std::FILE *out) { return korvaxcheck::MakeGccWriter(out, true, Columns(ColumnUnit::chars, texts)); }},
        {"tty",
         [](std::FILE *out) {
             return korvaxcheck::MakeGccWriter(out, false, Columns(ColumnUnit::bytes, texts), &texts);
         }},
        {"json", [](std::FILE *out) { return korvaxcheck::MakeJsonWriter(out, "0", Columns(ColumnUnit::bytes, texts)); }},
        {"json in utf-16 columns",
         [](std::FILE *out) { return korvaxcheck::MakeJsonWriter(out, "0", Columns(ColumnUnit::utf16, texts)); }},
        {"sarif",
         [](std::FILE *out) { return korvaxcheck::MakeSarifWriter(out, "0", Columns(ColumnUnit::utf16, texts)); }},
        {"github", [](std::FILE *out) { return korvaxcheck::MakeGithubWriter(out, Columns(ColumnUnit::chars, texts)); }},
    };
    for (const Maker &maker : makers) {
        MemoryStream stream;
        std::unique_ptr<DiagnosticWriter> writer = maker.make(stream.File());
        for (const AI_Diagnostic &d : diagnostics)
            writer->Diagnostic(d);
        // The report follows its diagnostics and Finish comes last. Good is asked while the stream
        // is still open.
        writer->File(report);
        writer->Finish();
        if (!writer->Good())
            return std::string("the ") + maker.name + " writer failed";
        // The writer outlives the stream's closing, until the end of this pass, so it must not
        // write from its destructor.
        const std::string text = stream.Close();
        if (n > 0 && text.empty())
            return std::string("the ") + maker.name + " format wrote nothing for "
                   + std::to_string(n) + " diagnostics";
        const std::string_view format = maker.name;
        // The four-character prefix takes in both JSON variants; the formats that are not JSON are
        // done at this point.
        if (format.substr(0, 4) != "json" && format != "sarif")
            continue;
        nlohmann::json document;
        try {
            document = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception &e) {
            return std::string("the ") + maker.name + " written does not parse back: " + e.what();
        }
        const nlohmann::json *entries = nullptr;
        // One File call was made, so exactly one file entry is expected. The keys are tested with
        // contains first, because the subscript on a non-const document would add a missing key.
        if (format.substr(0, 4) == "json" && document.contains("files") && document["files"].size() == 1
            && document["files"][0].contains("diagnostics"))
            entries = &document["files"][0]["diagnostics"];
        if (format == "sarif" && document.contains("runs") && document["runs"].size() == 1
            && document["runs"][0].contains("results"))
            entries = &document["runs"][0]["results"];
        // A document of the wrong shape leaves entries null and is reported in the same way as a
        // wrong count.
        if (!entries || !entries->is_array() || entries->size() != n)
            return std::string("the ") + maker.name + " written does not hold the "
                   + std::to_string(n) + " diagnostics";
    }
    return {};
}

// A file that loads itself under ever longer names makes diagnostics whose
// file names and notes are thousands of bytes long each, which the writers
// and the parse back take a long time over. Beyond this much text the
// formats are not written.
constexpr std::size_t kMaxWrittenText = std::size_t(1) << 18;

// Adds up the file names and messages, notes included, as a cheap measure of how much the writers
// would have to handle.
std::size_t TextSize(const std::vector<AI_Diagnostic> &diagnostics)
{
    std::size_t n = 0;
    for (const AI_Diagnostic &d : diagnostics) {
        n += d.file.size() + d.message.size() + d.analyzerMessage.size();
        for (const AI_DiagnosticNote &note : d.related)
            n += note.location.file.size() + note.message.size();
    }
    return n;
}

// Tests one analysis result on its own: success against diagnostics, their number, their places
// and codes, and last the output formats. A maxErrors of 0 means that no limit was asked for.
std::string CheckResult(const AI_AnalysisResult &result, const PlaceCheck &places, std::size_t maxErrors)
{
    // Success and an empty list must go together. The two failures named here are exempt, so they
    // may come without a diagnostic.
    if (result.success != result.diagnostics.empty()
        && result.failure != AI_AnalysisResult::Failure::OutOfMemory
        && result.failure != AI_AnalysisResult::Failure::RefusedConstant)
        return result.success ? "a success with diagnostics" : "a failure without diagnostics";
    if (maxErrors > 0 && result.diagnostics.size() > maxErrors)
        return std::to_string(result.diagnostics.size()) + " diagnostics where at most "
               + std::to_string(maxErrors) + " were asked for";
    for (const AI_Diagnostic &d : result.diagnostics) {
        if (std::string problem = places.Check("a diagnostic's", d.file, d.range, d.line); !problem.empty())
            return problem + ": " + d.analyzerMessage;
        for (const AI_DiagnosticNote &note : d.related)
            if (std::string problem = places.Check("a note's", note.location.file, note.location.range, 0);
                !problem.empty())
                return problem + ": " + note.message;
        if (d.code < 0 || d.code >= AI_dcCount)
            return "a diagnostic of code " + std::to_string(d.code);
    }
    // Stands after the checks above, so that even a result too large to write has had its places
    // and codes tested.
    if (TextSize(result.diagnostics) > kMaxWrittenText)
        return {};
    korvaxcheck::FileReport report;
    report.file = "a.per";
    report.correct = result.success;
    report.files = result.nFiles;
    report.constants = result.nConstants;
    return WriteFormats(report, result.diagnostics);
}

} // namespace

std::string ShowRange(const AI_SourceSpan &r)
{
    return std::to_string(r.start.line) + ":" + std::to_string(r.start.column) + "-"
           + std::to_string(r.end.line) + ":" + std::to_string(r.end.column);
}

// Derives the request from the case's hash. Bits 25, 26 and 27 switch the extra file, the constant
// and the block expansion, and bits 28 and 29 give an error limit from 0 to 3.
// CheckDiagnosticModes uses bit 31 of the same hash.
AI_AnalysisRequest CheckerRequest(const CaseFiles &files, std::uint32_t h)
{
    AI_AnalysisRequest request;
    request.file = files.pathA;
    request.settings = SettingsFrom(h);
    if (!files.textB.empty() && (h & (1u << 25)))
        request.extraFiles.push_back(files.pathB);
    if (h & (1u << 26))
        request.constants.emplace_back("c", 5);
    request.expandBlocks = (h >> 27) & 1;
    request.seed = h;
    request.allErrors = true;
    // A file that loads itself under ever longer names has its errors once
    // per name, thousands of times: where the case loads, the all-errors
    // mode is limited.
    request.maxErrors = (h >> 28) & 3;
    // Only an unlimited request is changed; a limit of 1 to 3 stays. The search is for the bare
    // letters, so it also matches load-random, the conditional directives and even a comment, at
    // the price of limiting some cases that load nothing.
    if (request.maxErrors == 0 && (files.textA.find("load") != std::string_view::npos
                                   || files.textB.find("load") != std::string_view::npos))
        request.maxErrors = 64;
    return request;
}

// The same analysis with the diagnostics handed on as they are found: the
// same ones in the same order, and the same result; at once, without the
// notes a later definition adds to an unknown name.
std::string CheckHandedOn(AI_AnalysisRequest request, const AI_AnalysisResult &kept, bool atOnce)
{
    // The callback holds a reference to this vector, so it is declared before the run and outlives
    // it. The request was taken by value, which keeps the callback out of the caller's later runs.
    std::vector<AI_Diagnostic> handed;
    request.onDiagnostic = [&handed](const AI_Diagnostic &d) { handed.push_back(d); };
    request.onDiagnosticAtOnce = atOnce;
    AI_CAnalysisRun run(request);
    const AI_AnalysisResult &result = run.Run();
    run.End();
    const std::string how = atOnce ? "handed on at once: " : "handed on: ";
    // With a callback set, the diagnostics must go there alone; the result only counts them in
    // nDiagnostics.
    if (!result.diagnostics.empty())
        return how + "the result keeps diagnostics";
    // Both counts must match the kept list before the loop below may index the two lists together.
    if (result.nDiagnostics != kept.diagnostics.size() || handed.size() != kept.diagnostics.size())
        return how + std::to_string(handed.size()) + " diagnostics (counted " +
               std::to_string(result.nDiagnostics) + ") where " +
               std::to_string(kept.diagnostics.size()) + " were kept";
    for (std::size_t i = 0; i < handed.size(); ++i) {
        const AI_Diagnostic &a = handed[i];
        const AI_Diagnostic &b = kept.diagnostics[i];
        // Handed on at once, only the message, file, range and suggestions are compared; otherwise
        // the whole diagnostics must be equal, notes included.
        const bool same = atOnce ? a.analyzerMessage == b.analyzerMessage && a.file == b.file &&
                                       a.range == b.range && a.suggestions == b.suggestions
                                 : a == b;
        if (!same)
            return how + "diagnostic " + std::to_string(i + 1) + " is '" + a.analyzerMessage +
                   "' with " + std::to_string(a.related.size()) + " notes where '" +
                   b.analyzerMessage + "' with " + std::to_string(b.related.size()) + " was kept";
    }
    if (result.success != kept.success || result.failure != kept.failure ||
        result.message != kept.message || result.line != kept.line || result.file != kept.file)
        return how + "the result says '" + result.message + "' where the kept one says '" +
               kept.message + "'";
    return {};
}

// Analyses the case stopping at the first error and then collecting all errors, first without
// allBranches and then with it, and returns the first disagreement, headed by the mode it arose
// in. One request serves all the runs, so each run sets the fields the one before it changed.
std::string CheckDiagnosticModes(const CaseFiles &files, std::uint32_t h)
{
    const PlaceCheck places(files);
    AI_AnalysisRequest request = CheckerRequest(files, h);
    // Kept aside because the first-error run sets the limit in the request to 0.
    const std::size_t maxErrors = request.maxErrors;

    for (bool allBranches : {false, true}) {
        const std::string mode = allBranches ? "every branch, " : "";
        request.allBranches = allBranches;
        request.allErrors = false;
        request.maxErrors = 0;
        AI_CAnalysisRun firstRun(request);
        const AI_AnalysisResult &first = firstRun.Run();
        firstRun.End();
        if (std::string problem = CheckResult(first, places, 0); !problem.empty())
            return mode + "first error: " + problem;
        // CheckResult was given no limit, so the rule that this mode yields at most one diagnostic
        // is tested here.
        if (first.diagnostics.size() > 1)
            return mode + "first error: " + std::to_string(first.diagnostics.size()) + " diagnostics";

        request.allErrors = true;
        request.maxErrors = maxErrors;
        AI_CAnalysisRun allRun(request);
        const AI_AnalysisResult &all = allRun.Run();
        allRun.End();
        if (std::string problem = CheckResult(all, places, maxErrors); !problem.empty())
            return mode + "all errors: " + problem;
        // Going on after the first error may add diagnostics but must not change whether the
        // script is correct.
        if (all.success != first.success)
            return mode + (first.success ? "all errors fails where the first error succeeds"
                                         : "all errors succeeds where the first error fails");
        // The request still holds the all-errors settings and limit of the run just made, so the
        // two runs differ only in how the diagnostics are delivered.
        if (std::string problem = CheckHandedOn(request, all, (h >> 31) & 1); !problem.empty())
            return mode + problem;
        // Nothing is left to compare after a success, or after one of the failures that may come
        // without diagnostics.
        if (first.diagnostics.empty() || all.diagnostics.empty())
            continue;
        const AI_Diagnostic &a = first.diagnostics[0];
        const AI_Diagnostic &b = all.diagnostics[0];
        if (a.analyzerMessage != first.message)
            return mode + "the first error's diagnostic says '" + a.analyzerMessage
                   + "', its result '" + first.message + "'";
        // The error that stops the first mode must also lead the full list, with the same text,
        // code and place. Notes and suggestions are not compared.
        if (b.analyzerMessage != a.analyzerMessage || b.code != a.code || b.line != a.line
            || !(b.range == a.range) || b.file != a.file)
            return mode + "the first of all errors '" + b.analyzerMessage + "' (" + ShowRange(b.range)
                   + ") is not the first error '" + a.analyzerMessage + "' (" + ShowRange(a.range) + ")";
    }
    return {};
}

} // namespace korvaxfuzz
