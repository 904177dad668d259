// korvax-check: the editor's Analyze command from the command line.
//
// Exit status: 0 the strategy is correct; 1 the analysis failed (its message
// alone on standard error); 2 a usage error, a refused extra constant or an
// output that could not be written.
#include "outputfile.h"
#include "report.h"
#include "terminal.h"

#include "korvax/korvax.h"

#include <CLI/CLI.hpp>

#include <pthread.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    struct Key {
        const char *name;
        int AI_GameSettings::*field;
    };
    static const Key keys[] = {
        {"deathmatch", &AI_GameSettings::bDeathmatch},
        {"regicide", &AI_GameSettings::bRegicide},
        {"start-age", &AI_GameSettings::nStartAge},
        {"start-resources", &AI_GameSettings::nStartResources},
        {"map-size", &AI_GameSettings::nMapSize},
        {"map-type", &AI_GameSettings::nMapType},
        {"victory", &AI_GameSettings::nVictory},
        {"difficulty", &AI_GameSettings::nDifficulty},
        {"population-cap", &AI_GameSettings::nPopulationCap},
        {"game-speed-locked", &AI_GameSettings::bGameSpeedLocked},
        {"teams-locked", &AI_GameSettings::bTeamsLocked},
        {"civ", &AI_GameSettings::nCiv},
    };
    auto [key, value] = SplitAssignment(assignment, "--setting");
    for (const Key &k : keys) {
        if (key == k.name) {
            gs.*(k.field) = ParseInt32(value, "--setting " + key);
            return;
        }
    }
    std::string known;
    for (const Key &k : keys)
        known += std::string(known.empty() ? "" : ", ") + k.name;
    throw UsageError("--setting: unknown key '" + key + "' (one of " + known + ")");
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

    CLI::App app(kDescription, kProgram);
    app.footer(kFooter);
    app.set_version_flag("--version", std::string(kProgram) + " " + KORVAX_CHECK_VERSION,
                         "Print the version and exit");
    app.add_option("FILE", o.file, "The strategy's top-level file")->required()->type_name("");
    app.add_option("-f,--extra-file", o.extraFiles,
                   "An extra file, analysed before FILE (repeatable, order kept)")
        ->type_name("PATH")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("-c,--constant", constants,
                   "An extra constant (repeatable, order kept); a built-in name is refused")
        ->type_name("NAME=VALUE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("-s,--setting", settings,
                   "One game setting; KEY is one of deathmatch, regicide, start-age,\n"
                   "start-resources, map-size, map-type, victory, difficulty,\n"
                   "population-cap, game-speed-locked, teams-locked, civ; VALUE any\n"
                   "integer (no range test); settings not given keep the defaults")
        ->type_name("KEY=VALUE")
        ->expected(1)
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

    for (const std::string &c : constants) {
        auto [name, value] = SplitAssignment(c, "--constant");
        o.constants.emplace_back(name, ParseInt32(value, "--constant " + name));
    }
    for (const std::string &s : settings)
        ApplySetting(o.settings, s);
    o.expand = !noExpand;
    if (fullTeardown)
        o.fullTeardown = true;
    if (!seed.empty()) {
        auto value = ParseInteger(seed, 0, UINT_MAX);
        if (!value)
            throw UsageError("--seed: '" + seed + "' is not an integer from 0 to 4294967295");
        o.seed = static_cast<unsigned int>(*value);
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

// Registers the extra constants as the editor does; a built-in name stops
// with its message. Returns whether all were accepted.
bool AddConstants(AI_CStrategy &strategy, const Options &o)
{
    for (const auto &[name, value] : o.constants) {
        unsigned int id = AI_Symbol(name.c_str());
        if (id == 0) {
            id = AI_AddConstant(name.c_str(), value);
        } else if (!AI_IsConstant(id)) {
            std::string text = "Can't use the built-in symbol '" + name + "' as a constant.";
            PrintMessage(text.c_str());
            return false;
        }
        strategy.AddConstantValue(id, value);
    }
    return true;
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
    CLimitedStreamBuf limited(&buffer, AI_kPrettyPrintLimit);
    std::ostream os(&limited);
    if (!outputOption)
        korvaxcheck::WriteSummary(os, strategy, AI_CParser::IsExpandBlocks());
    if (o.prettyPrint)
        strategy.PrettyPrint(os, 0);
    if (file)
        file->PrettyPrint(os, 0);
    if (o.tree)
        korvaxcheck::WriteTree(os, strategy);

    bool written = buffer.Finish() && os.good();
    if (limited.IsExceeded()) {
        const std::string fate = o.output ? outputFile.Abandon() : "it was cut there";
        std::string text = std::string(kProgram) + ": the output to " + target +
                           " would exceed " +
                           std::to_string(AI_kPrettyPrintLimit >> 20) +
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

// The exception's whole message: the buffer grows until the text fits (a
// message quotes the script's text, which may be long).
std::string MessageOf(CException &e)
{
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        buffer[0] = '\0';
        if (!e.GetErrorMessage(buffer.data(), static_cast<unsigned int>(buffer.size())))
            return "unknown error";
        const std::size_t length = std::strlen(buffer.data());
        if (length + 1 < buffer.size() || buffer.size() >= (std::size_t(1) << 28))
            return std::string(buffer.data(), length);
        buffer.assign(buffer.size() * 2, '\0');
    }
}

// Ends the analysis: the strategy and the constants are deleted only when
// asked for; otherwise the process ends with them, which spares the time of
// freeing every object one by one.
void EndAnalysis(std::unique_ptr<AI_CStrategy> &strategy, const Options &o)
{
    if (!o.fullTeardown) {
        (void)strategy.release();
        return;
    }
    strategy.reset();
    AI_DeleteConstants();
}

// One analysis as the editor runs it, then its results.
int Check(const Options &o)
{
    RandomSeed(o.seed ? *o.seed : static_cast<unsigned int>(std::time(nullptr)));

    std::unique_ptr<AI_CStrategy> strategy;
    int status = kExitCorrect;
    try {
        strategy = std::make_unique<AI_CStrategy>("Strategy", o.file.c_str(), o.settings);
        for (const std::string &extra : o.extraFiles)
            strategy->AddFilename(extra.c_str());
        if (!AddConstants(*strategy, o)) {
            status = kExitUsage;
        } else {
            AI_CParser::EnableExpandBlocks(o.expand ? 1 : 0);
            strategy->Analyze();
            status = WriteResults(*strategy, o);
        }
    } catch (CException &e) {
        PrintMessage(MessageOf(e).c_str());
        status = kExitAnalysisFailed;
    } catch (const std::bad_alloc &) {
        PrintMessage("out of memory");
        status = kExitAnalysisFailed;
    } catch (const std::exception &e) {
        PrintMessage(e.what());
        status = kExitAnalysisFailed;
    }
    EndAnalysis(strategy, o);
    return status;
}

struct Job {
    const Options *options;
    int status;
};

void *RunJob(void *arg)
{
    Job *job = static_cast<Job *>(arg);
    job->status = Check(*job->options);
    return nullptr;
}

// Loading, printing and destroying follow the strategy's depth: a long chain
// of files that load one another goes as deep. The analysis runs on a thread
// of its own with a large stack (reserved, not committed) so that such a
// chain ends like any other strategy; where no such thread can be made it
// runs on this one.
int RunWithLargeStack(const Options &o)
{
    Job job{&o, kExitCorrect};
#if defined(__GLIBC__)
    // One malloc arena for the process: the analysis thread would otherwise
    // get an arena of its own, which glibc grows a page at a time.
    mallopt(M_ARENA_MAX, 1);
#endif
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) == 0) {
        pthread_t thread;
        bool started = pthread_attr_setstacksize(&attr, std::size_t(1) << 30) == 0 &&
                       pthread_create(&thread, &attr, RunJob, &job) == 0;
        pthread_attr_destroy(&attr);
        if (started) {
            pthread_join(thread, nullptr);
            return job.status;
        }
    }
    RunJob(&job);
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

    AI_AddFacts();
    AI_AddActions();
    AI_AddDefines();
    AI_AddParams();
    int status = RunWithLargeStack(options);
    if (options.fullTeardown)
        AI_DeleteAll();
    return status;
}
