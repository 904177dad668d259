// korvax-check: the editor's Analyze command from the command line.
//
// Exit status: 0 the strategy is correct; 1 the analysis failed (its message
// alone on standard error); 2 a usage error, a refused extra constant or an
// output that could not be written.
#include "outputfile.h"
#include "report.h"
#include "terminal.h"

#include "projectfile.h"

#include "korvax/korvax.h"

#include <CLI/CLI.hpp>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Under AddressSanitizer the checker deletes everything before it exits, so
// that leak checking covers the whole library.
#if defined(__SANITIZE_ADDRESS__)
#define KORVAX_CHECK_FULL_TEARDOWN_DEFAULT true
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVAX_CHECK_FULL_TEARDOWN_DEFAULT true
#endif
#endif
#ifndef KORVAX_CHECK_FULL_TEARDOWN_DEFAULT
#define KORVAX_CHECK_FULL_TEARDOWN_DEFAULT false
#endif

#ifndef KORVAX_CHECK_VERSION
#define KORVAX_CHECK_VERSION "1.0.2"
#endif

namespace {

constexpr int kExitCorrect = 0;
constexpr int kExitAnalysisFailed = 1;
constexpr int kExitUsage = 2;

const char *const kProgram = "korvax-check";

struct Options {
    std::string file;
    std::vector<std::string> extraFiles;
    std::vector<std::pair<std::string, int>> constants;
    AI_GameSettings settings = AI_gsSettings;
    bool expand = true;
    std::optional<unsigned int> seed;
    bool prettyPrint = false;
    std::optional<std::string> prettyPrintFile;
    bool tree = false;
    std::optional<std::string> output;
    std::uint64_t outputLimit = AI_kPrettyPrintLimit;
    bool fullTeardown = KORVAX_CHECK_FULL_TEARDOWN_DEFAULT;
};

class UsageError : public std::exception {
public:
    explicit UsageError(std::string text) : m_text(std::move(text)) {}
    const char *what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
};

// A whole decimal integer that fits in 32 bits: optional sign, digits,
// nothing else.
std::optional<long long> ParseInteger(const std::string &text, long long min, long long max)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        if (value > max + 1LL) // enough to tell an overflow, never wraps
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

int ParseInt32(const std::string &text, const std::string &what)
{
    auto value = ParseInteger(text, INT_MIN, INT_MAX);
    if (!value)
        throw UsageError(what + ": '" + text + "' is not a 32-bit integer");
    return static_cast<int>(*value);
}

// Splits "NAME=VALUE" at the first '='.
std::pair<std::string, std::string> SplitAssignment(const std::string &text,
                                                    const std::string &option)
{
    std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError(option + ": expected NAME=VALUE, got '" + text + "'");
    return {text.substr(0, eq), text.substr(eq + 1)};
}

void ApplySetting(AI_GameSettings &gs, const std::string &assignment)
{
    auto [key, value] = SplitAssignment(assignment, "--setting");
    for (const AI_GameSettingInfo &info : AI_GameSettingTable()) {
        if (key == info.pszKey) {
            gs.*(info.pMember) = ParseInt32(value, "--setting " + key);
            return;
        }
    }
    std::string known;
    for (const AI_GameSettingInfo &info : AI_GameSettingTable())
        known += std::string(known.empty() ? "" : ", ") + info.pszKey;
    throw UsageError("--setting: unknown key '" + key + "' (one of " + known + ")");
}

// Takes the project file's strategy as the starting point: its top-level
// file (unless FILE is given), its extra files and constants first, its
// settings and expansion switch; what the command line adds comes after.
void ApplyProject(Options &o, const std::string &path, bool fileGiven)
{
    korvax::service::Project p;
    try {
        p = korvaxproject::LoadProjectFile(path);
    } catch (const korvaxproject::ProjectFileError &e) {
        throw UsageError(std::string("--project: ") + e.what());
    }
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    auto resolve = [&](const std::string &file) {
        return std::filesystem::path(file).is_absolute() ? file : (dir / file).lexically_normal().string();
    };
    if (!fileGiven) {
        if (p.topLevel.empty())
            throw UsageError("--project: '" + path + "' names no topLevel file, and no FILE is given");
        o.file = resolve(p.topLevel);
    }
    std::vector<std::string> extra;
    for (const std::string &f : p.extraFiles)
        extra.push_back(resolve(f));
    extra.insert(extra.end(), o.extraFiles.begin(), o.extraFiles.end());
    o.extraFiles = std::move(extra);
    o.constants.insert(o.constants.begin(), p.constants.begin(), p.constants.end());
    o.settings = p.settings;
    o.expand = p.expand;
}

const char *const kDescription =
    "Analyses the strategy whose top-level file is FILE as the editor's Analyze command\n"
    "does: the extra files are analysed first, in the order given, then FILE and every\n"
    "file it loads. On success a summary of the results is written (or what one of\n"
    "--pretty-print, --pretty-print-file and --tree asks for); on the first error its\n"
    "message, file(line): text, is written to standard error.\n";

const char *const kFooter =
    "Exit status: 0 the strategy is correct; 1 the analysis failed; 2 a usage error,\n"
    "a refused extra constant, or an output that could not be written.";

// Parses the command line; a usage error throws, --help and --version exit.
Options ParseCommandLine(int argc, char **argv, int &exitNow)
{
    Options o;
    std::vector<std::string> constants;
    std::vector<std::string> settings;
    bool noExpand = false;
    std::string seed;
    std::string prettyPrintFile;
    std::string output;
    std::string outputLimit;

    CLI::App app(kDescription, kProgram);
    app.footer(kFooter);
    app.set_version_flag("--version", std::string(kProgram) + " " + KORVAX_CHECK_VERSION,
                         "Print the version and exit");
    std::string project;
    auto *fileOption = app.add_option("FILE", o.file, "The strategy's top-level file (with --project: the\n"
                                                       "project's topLevel when left out)")
                           ->type_name("");
    auto *projectOption =
        app.add_option("--project", project,
                       "Read the strategy's project file (korvax.json): its top-level file,\n"
                       "extra files, constants, settings and expansion switch come first,\n"
                       "the options given here after them")
            ->type_name("PATH");
    app.add_option("-f,--extra-file", o.extraFiles,
                   "An extra file, analysed before FILE (repeatable, order kept)")
        ->type_name("PATH")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("-c,--constant", constants,
                   "An extra constant (repeatable, order kept); a built-in name is refused")
        ->type_name("NAME=VALUE")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("-s,--setting", settings,
                   "One game setting; KEY is one of deathmatch, regicide, start-age,\n"
                   "start-resources, map-size, map-type, victory, difficulty,\n"
                   "population-cap, game-speed-locked, teams-locked, civ; VALUE any\n"
                   "integer (no range test); settings not given keep the defaults")
        ->type_name("KEY=VALUE")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_flag("--no-expand", noExpand, "Turn block expansion off (default on)");
    app.add_option("--seed", seed,
                   "Seed the random generator with N (default: the clock)")
        ->type_name("N");
    app.add_flag("--pretty-print", o.prettyPrint,
                 "On success write the whole strategy's pretty-print, level 0");
    auto *ppf = app.add_option("--pretty-print-file", prettyPrintFile,
                               "On success write the pretty-print, level 0, of the command\n"
                               "list registered under NAME exactly")
                    ->type_name("NAME");
    app.add_flag("--tree", o.tree,
                 "On success write the results tree, one line per object, depth first");
    auto *out = app.add_option("-o,--output", output,
                               "Write what the three options above write to PATH, not stdout")
                    ->type_name("PATH");
    bool fullTeardown = false;
    app.add_flag("--full-teardown", fullTeardown,
                 "Delete the strategy and the symbol table before exiting (by default\n"
                 "the process ends without, which is faster)");

    // Not in the help: lowers the output cap, in whole mebibytes, so that
    // the cap can be tried on small strategies.
    app.add_option("--output-limit-mb", outputLimit)->group("");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &) {
        std::cout << app.help();
        exitNow = kExitCorrect;
        return o;
    } catch (const CLI::CallForVersion &) {
        std::cout << app.version() << '\n';
        exitNow = kExitCorrect;
        return o;
    } catch (const CLI::ParseError &e) {
        throw UsageError(e.what());
    }

    if (!fileOption->count() && !projectOption->count())
        throw UsageError("FILE is required (or --project naming a topLevel file)");
    if (projectOption->count())
        ApplyProject(o, project, fileOption->count() > 0);
    for (const std::string &c : constants) {
        auto [name, value] = SplitAssignment(c, "--constant");
        o.constants.emplace_back(name, ParseInt32(value, "--constant " + name));
    }
    for (const std::string &s : settings)
        ApplySetting(o.settings, s);
    if (noExpand)
        o.expand = false;
    if (fullTeardown)
        o.fullTeardown = true;
    if (!seed.empty()) {
        auto value = ParseInteger(seed, 0, UINT_MAX);
        if (!value)
            throw UsageError("--seed: '" + seed + "' is not an integer from 0 to 4294967295");
        o.seed = static_cast<unsigned int>(*value);
    }
    if (!outputLimit.empty()) {
        auto value = ParseInteger(outputLimit, 1, 1024 * 1024);
        if (!value)
            throw UsageError("--output-limit-mb: '" + outputLimit +
                             "' is not an integer from 1 to 1048576");
        o.outputLimit = static_cast<std::uint64_t>(*value) << 20;
    }
    if (ppf->count())
        o.prettyPrintFile = prettyPrintFile;
    if (out->count()) {
        if (!o.prettyPrint && !o.prettyPrintFile && !o.tree)
            throw UsageError("--output needs --pretty-print, --pretty-print-file or --tree");
        if (output.empty())
            throw UsageError("--output: the path is empty");
        o.output = output;
    }
    exitNow = -1;
    return o;
}

void PrintMessage(const char *text)
{
    korvaxcheck::WriteErrorLine(text);
}

void PrintUsageError(const std::string &text)
{
    korvaxcheck::WriteErrorLine(std::string(kProgram) + ": " + text);
    korvaxcheck::WriteErrorLine(std::string("Run '") + kProgram + " --help' for the options.");
}

// Writes what the output options ask for, or the summary.
int WriteResults(AI_CStrategy &strategy, const Options &o)
{
    const bool outputOption = o.prettyPrint || o.prettyPrintFile || o.tree;
    AI_CCommandList *file = nullptr;
    if (o.prettyPrintFile) {
        file = strategy.CommandList(o.prettyPrintFile->c_str());
        if (!file) {
            std::string text = std::string(kProgram) + ": no file '" + *o.prettyPrintFile +
                               "' was read by the analysis";
            PrintMessage(text.c_str());
            return kExitUsage;
        }
    }

    std::FILE *stream = stdout;
    std::string target = "standard output";
    korvaxcheck::OutputFile outputFile;
    if (o.output) {
        // Opened only now: a failed analysis leaves the file alone.
        target = "'" + *o.output + "'";
        std::string error;
        if (!outputFile.Open(*o.output, error)) {
            PrintMessage((std::string(kProgram) + ": Can't open output file " + target + ": " +
                          error).c_str());
            return kExitUsage;
        }
        stream = outputFile.Stream();
    }

    korvaxcheck::FileStreamBuf buffer(stream);
    korvax::CLimitedStreamBuf limited(&buffer, o.outputLimit);
    std::ostream os(&limited);
    if (!outputOption)
        korvaxcheck::WriteSummary(os, strategy, AI_CParser::IsExpandBlocks());
    if (o.prettyPrint)
        strategy.PrettyPrint(os, 0);
    if (file)
        file->PrettyPrint(os, 0);
    if (o.tree)
        korvaxcheck::WriteTree(os, strategy);

    const bool handedOn = limited.Finish();
    bool written = buffer.Finish() && handedOn && os.good();
    if (limited.IsExceeded()) {
        const std::string fate = o.output ? outputFile.Abandon() : "it was cut there";
        std::string text = std::string(kProgram) + ": the output to " + target +
                           " would exceed " +
                           std::to_string(o.outputLimit >> 20) +
                           " MB (files loaded from many places are written out at "
                           "every load); " + fate;
        PrintMessage(text.c_str());
        return kExitUsage;
    }
    std::string error;
    if (!written) {
        error = buffer.Error() ? std::strerror(buffer.Error()) : "";
        if (o.output)
            error += (error.empty() ? "" : "; ") + outputFile.Abandon();
    } else if (o.output && !outputFile.Commit(error)) {
        written = false;
    }
    if (!written) {
        PrintMessage((std::string(kProgram) + ": error writing " + target +
                      (error.empty() ? "" : ": " + error)).c_str());
        return kExitUsage;
    }
    return kExitCorrect;
}

// The message of a failed run and its exit status.
int ReportFailure(const AI_AnalysisResult &result)
{
    using Failure = AI_AnalysisResult::Failure;
    switch (result.failure) {
    case Failure::RefusedConstant: {
        std::string text = "Can't use the built-in symbol '" + result.constant + "' as a constant.";
        PrintMessage(text.c_str());
        return kExitUsage;
    }
    case Failure::OutOfMemory:
        PrintMessage("out of memory");
        return kExitAnalysisFailed;
    case Failure::ParseError:
    case Failure::FileError:
        PrintMessage(result.message.empty() ? "unknown error" : result.message.c_str());
        return kExitAnalysisFailed;
    default:
        PrintMessage(result.message.c_str());
        return kExitAnalysisFailed;
    }
}

// One analysis as the editor runs it, then its results.
int Check(const Options &o)
{
    AI_AnalysisRequest request;
    request.file = o.file;
    request.settings = o.settings;
    request.extraFiles = o.extraFiles;
    request.constants = o.constants;
    request.expandBlocks = o.expand;
    request.seed = o.seed;
    // Left to the end of the process unless a full teardown is asked for:
    // deleting every object one by one takes a good part of the run.
    auto run = std::make_unique<AI_CAnalysisRun>(std::move(request));
    const AI_AnalysisResult &result = run->Run();
    if (!result.success)
        return ReportFailure(result);
    int status = kExitAnalysisFailed;
    try {
        status = WriteResults(*run->GetStrategy(), o);
    } catch (const std::bad_alloc &) {
        run->End();
        PrintMessage("out of memory");
    } catch (const std::exception &e) {
        std::string text = e.what();
        run->End();
        PrintMessage(text.c_str());
    }
    if (!o.fullTeardown)
        (void)run.release();
    return status;
}

struct Job {
    const Options *options;
    int status;
};

void RunJob(void *arg)
{
    Job *job = static_cast<Job *>(arg);
    job->status = Check(*job->options);
}

// Loading, printing and destroying follow the strategy's depth: a long chain
// of files that load one another goes as deep. The analysis runs on a thread
// of its own with a large stack so that such a chain ends like any other
// strategy.
int RunWithLargeStack(const Options &o)
{
    Job job{&o, kExitCorrect};
#if defined(__GLIBC__)
    // One malloc arena for the process: the analysis thread would otherwise
    // get an arena of its own, which glibc grows a page at a time.
    mallopt(M_ARENA_MAX, 1);
#endif
    korvax::RunWithStack(std::size_t(1) << 30, RunJob, &job);
    return job.status;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    try {
        int exitNow = -1;
        options = ParseCommandLine(argc, argv, exitNow);
        if (exitNow >= 0) {
            std::cout.flush();
            return std::cout.good() ? exitNow : kExitUsage;
        }
    } catch (const UsageError &e) {
        PrintUsageError(e.what());
        return kExitUsage;
    } catch (const std::bad_alloc &) {
        PrintMessage("out of memory");
        return kExitUsage;
    }

    AI_AddBuiltins();
    int status = RunWithLargeStack(options);
    if (options.fullTeardown)
        AI_DeleteAll();
    return status;
}
