// SPDX-License-Identifier: MIT
#include "project_harness.h"

#include "korvax/project/projectfile.h"

#include "korvax/service/service.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace korvaxfuzz {

namespace {

namespace sv = korvax::service;

bool Inside(std::string_view text, sv::Position p)
{
    int line = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size() && line < p.line; ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        // A CR LF ends one line, not two, so its second byte is passed over here.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
        ++line;
    }
    // The loop also stops when the text runs out, so a line past the last one shows as a count
    // that falls short of p.line.
    if (p.line < 0 || line != p.line || p.column < 0)
        return false;
    const std::size_t end = text.find_first_of("\r\n", start);
    const std::size_t length = (end == std::string_view::npos ? text.size() : end) - start;
    return static_cast<std::size_t>(p.column) <= length;
}

// Cuts off one marker and all before it for each step of index. Too few markers give an empty
// part, and what follows a third marker belongs to no file of the case.
std::string_view Part(std::string_view input, int index)
{
    for (int i = 0; i < index; ++i) {
        const std::size_t cut = input.find(kFileMarker);
        if (cut == std::string_view::npos)
            return {};
        input.remove_prefix(cut + kFileMarker.size());
    }
    return input.substr(0, input.find(kFileMarker));
}

} // namespace

std::string RunProjectCase(const korvaxtest::ScratchDir &dir, std::string_view input)
{
    korvaxtest::RegisterVocabulary();
    const std::string_view project = Part(input, 0);
    const std::string_view textA = Part(input, 1);
    const std::string_view textB = Part(input, 2);
    // Normalised before use, because the file name the reader reports and the start of its error
    // message are compared with this exact string.
    const std::string pathProject = sv::AI_CLanguageService::NormalPath(dir.Write("korvax.json", project));
    const std::string pathA = sv::AI_CLanguageService::NormalPath(dir.Write("a.per", textA));
    const std::string pathB = sv::AI_CLanguageService::NormalPath(dir.Write("b.per", textB));

    // Set when the project file could not be read; the later verdicts are held against it.
    std::optional<std::string> error;
    // What the analysis may say in a readable project file: that a
    // constant it gives is a built-in name.
    std::set<std::string> refusals;
    try {
        const sv::Project p = korvaxproject::LoadProjectFile(pathProject);
        if (p.file != pathProject)
            return "the project read names its file " + p.file;
        for (const auto &[name, value] : p.constants) {
            if (name.empty())
                return "a constant without a name";
            refusals.insert("Can't use the built-in symbol '" + name + "' as a constant.");
        }
    } catch (const korvaxproject::ProjectFileError &e) {
        error = e.what();
        if (error->rfind(pathProject + ": ", 0) != 0)
            return "a project file error that does not begin with the file's name: " + *error;
    }

    // The linear reading builds what the library's own ordered parse does
    // (checked where that one is quick: it is quadratic in an object's
    // keys, and compares nested values by recursion).
    if (project.size() <= (std::size_t(1) << 16)) {
        // Two kinds of failure are kept apart: the inner handler means the ordered parse refused
        // text that the linear reading took, the outer one that the linear reading itself refused
        // it.
        try {
            const auto linear = korvaxproject::ParseProjectJson(project);
            try {
                if (linear != nlohmann::ordered_json::parse(project))
                    return "the project file's JSON read otherwise than the ordered parse reads it";
            } catch (const nlohmann::json::exception &e) {
                return std::string("JSON read that the ordered parse refuses: ") + e.what();
            }
        } catch (const korvaxproject::ProjectFileError &e) {
            // Nesting beyond the reader's limit is the one refusal allowed for valid JSON;
            // accept() checks the syntax without building a value.
            const bool deep = std::string_view(e.what()).find("nests arrays and objects deeper") != std::string_view::npos;
            if (!deep && nlohmann::ordered_json::accept(project))
                return std::string("JSON refused that the ordered parse reads: ") + e.what();
        }
    }

    // The same content as a configuration: the same verdict.
    try {
        // Only the verdicts are compared, not the wording of the errors. A failure to parse goes
        // to the outer handler, a failure to interpret the parsed value to the inner one.
        const auto value = korvaxproject::ParseProjectJson(project);
        try {
            korvaxproject::ProjectFromJson(nlohmann::ordered_json{{"korvax", value}}["korvax"], {},
                                           "configuration");
            if (error)
                return "a configuration accepted where the project file was not: " + *error;
        } catch (const korvaxproject::ProjectFileError &e) {
            if (!error)
                return std::string("a configuration refused where the project file was read: ")
                       + e.what();
        }
    } catch (const korvaxproject::ProjectFileError &) {
        if (!error)
            return "a project file read that is not JSON, or nested too deep";
    }

    std::string problem;
    {
        sv::ServiceOptions options;
        options.debounceMilliseconds = 0;
        // A failed load is handed back as no project plus the reader's message, the same text the
        // check below expects as the diagnostic.
        options.loadProject = [](const std::string &file, std::string &message) -> std::optional<sv::Project> {
            try {
                return korvaxproject::LoadProjectFile(file);
            } catch (const korvaxproject::ProjectFileError &e) {
                message = e.what();
                return std::nullopt;
            }
        };
        sv::AI_CLanguageService service(std::move(options));
        // Only a.per is opened; the other two files are just written to disk. Waiting comes before
        // any diagnostics are fetched, as an unfinished analysis could leave them incomplete.
        service.Open(pathA, std::string(textA), 1);
        service.WaitIdle();

        const std::map<std::string, std::string_view> texts = {
            {pathProject, project}, {pathA, textA}, {pathB, textB}};
        const auto projectDiagnostics = service.Diagnostics(pathProject);
        if (error && (projectDiagnostics.size() != 1 || projectDiagnostics[0].message != *error))
            problem = "a project file that cannot be read is not its one diagnostic: " + *error;
        if (!error)
            for (const auto &d : projectDiagnostics)
                if (d.code != "builtinConstant" || !refusals.count(d.message))
                    problem = "a readable project file has a diagnostic: " + d.message;
        // A diagnostic's range may be empty, but its end may not come before its start; the first
        // problem found is kept.
        for (const std::string &file : {pathA, pathB, pathProject})
            for (const sv::Diagnostic &d : service.Diagnostics(file))
                if (problem.empty()
                    && (!Inside(texts.at(file), d.range.start) || !Inside(texts.at(file), d.range.end)
                        || d.range.end < d.range.start))
                    problem = "a diagnostic outside its file " + file + ": " + d.message;
    }
    return problem;
}

} // namespace korvaxfuzz
