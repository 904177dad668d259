// SPDX-License-Identifier: MIT
#include "format_harness.h"

#include "diagnosticmodes.h"
#include "harness.h"

#include "korvax/korvax.h"
#include "korvax/lexical/lexical.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace korvaxfuzz {

namespace {

namespace sv = korvax::service;

// The list holds views, not copies, so the text passed in must outlive it. Without a 0x1A, find
// gives npos and the min falls back to the full size.
std::vector<std::string_view> TokenTexts(std::string_view text)
{
    // Text from a 0x1A on is not script text.
    text = text.substr(0, std::min(text.find('\x1A'), text.size()));
    std::vector<std::string_view> texts;
    for (const korvax::lexical::Token &t : korvax::lexical::Tokenize(text))
        texts.push_back(t.Text(text));
    return texts;
}

// Whether the analysis of the file alone finds a scan or syntax error in
// it; none when it cannot tell (the error limit came first).
std::optional<bool> HasSyntaxError(const std::string &path)
{
    AI_AnalysisRequest request;
    request.file = path;
    request.allErrors = true;
    request.maxErrors = 64;
    request.seed = 1;
    AI_CAnalysisRun run(request);
    const AI_AnalysisResult &result = run.Run();
    // The file test leaves out errors of other files the script loads: a.per with (load "b") may
    // also report a syntax error that belongs to b.per.
    for (const AI_Diagnostic &d : result.diagnostics)
        if (d.file == path && (d.code == AI_dcInvalidCharacter || d.code == AI_dcSyntaxError))
            return true;
    // A full list may have cut off a later syntax error, so 64 diagnostics without one prove
    // nothing, while 63 give a firm no.
    if (result.diagnostics.size() >= request.maxErrors)
        return std::nullopt;
    return false;
}

// The formatted text, or a description of what broke.
std::string CheckFile(const std::string &path, std::string_view text, std::string &formatted, bool &parsed)
{
    // The formatter works on the text in memory but HasSyntaxError reads the file at path, so path
    // must hold these same bytes.
    const sv::FormatResult once = sv::FormatScript(text, {});
    parsed = once.parsed;
    const std::optional<bool> refused = HasSyntaxError(path);
    // Equal flags are the contradiction: both true means a bad file was formatted, both false that
    // a good one was refused. An unknown verdict skips the test.
    if (refused && *refused == once.parsed)
        return once.parsed ? "the formatter formats a file with a syntax error"
                           : "the formatter refuses a file without a syntax error (at " +
                                 std::to_string(once.errorOffset) + ")";
    // A refusal the analysis agrees with is no failure; the caller learns of it from parsed, and
    // formatted stays unset.
    if (!once.parsed)
        return {};
    const sv::FormatResult twice = sv::FormatScript(once.text, {});
    if (!twice.parsed || twice.text != once.text)
        return "formatting the formatted text changes it";
    if (TokenTexts(once.text) != TokenTexts(text))
        return "the formatted text's tokens are not the original's";
    formatted = once.text;
    return {};
}

struct Outcome {
    AI_AnalysisResult result;
    std::string shown; // the pretty-print and the results tree of a success
};

Outcome Analyse(const AI_AnalysisRequest &request)
{
    Outcome outcome;
    AI_CAnalysisRun run(request);
    outcome.result = run.Run();
    // ShownResults reads the strategy out of the run, so it comes before run.End().
    outcome.shown = ShownResults(run, outcome.result);
    run.End();
    return outcome;
}

} // namespace

std::string RunFormatCase(const korvaxtest::ScratchDir &dir, std::string_view input)
{
    korvaxtest::RegisterVocabulary();
    const auto [textA, textB] = SplitCase(input);
    const std::string pathA = dir.Write("a.per", textA);
    const std::string pathB = dir.Write("b.per", textB);
    std::string formattedA, formattedB;
    bool parsedA = false, parsedB = false;
    if (std::string problem = CheckFile(pathA, textA, formattedA, parsedA); !problem.empty())
        return "a.per: " + problem;
    if (std::string problem = CheckFile(pathB, textB, formattedB, parsedB); !problem.empty())
        return "b.per: " + problem;
    if (!parsedA && !parsedB)
        return {};

    // One request serves both analyses, so settings, seed and paths match and only the files'
    // contents differ.
    AI_AnalysisRequest request = CheckerRequest({pathA, textA, pathB, textB}, Hash(input));
    request.allErrors = false;
    request.maxErrors = 0;
    const Outcome before = Analyse(request);
    // A file the formatter refused keeps its original bytes, so a formatted a.per may be analysed
    // beside an untouched b.per.
    if (parsedA)
        dir.Write("a.per", formattedA);
    if (parsedB)
        dir.Write("b.per", formattedB);
    const Outcome after = Analyse(request);
    const AI_AnalysisResult &a = before.result;
    const AI_AnalysisResult &b = after.result;
    if (a.success != b.success || a.failure != b.failure || a.cause != b.cause || a.quoted != b.quoted)
        return "the formatted strategy analyses otherwise: '" + b.message + "', not '" + a.message + "'";
    // Both texts are empty for a failed run or one too large to show, so such cases rest on the
    // fields compared above.
    if (before.shown != after.shown)
        return "the formatted strategy builds other objects";
    return {};
}

} // namespace korvaxfuzz
