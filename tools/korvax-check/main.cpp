// korvax-check: the editor's Analyze command from the command line.
//
// Exit status: 0 every strategy is correct; 1 an analysis failed (by
// default its first error's message alone on standard error); 2 a usage
// error, a refused extra constant or an output that could not be written.
#include "formats.h"
#include "report.h"

#include "korvax/korvax.h"
#include "korvax/strategy/diagnosticcollector.h"

#include <CLI/CLI.hpp>

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#ifndef KORVAX_CHECK_VERSION
#define KORVAX_CHECK_VERSION "1.0.2"
#endif

namespace {

constexpr int kExitCorrect = 0;
constexpr int kExitAnalysisFailed = 1;
constexpr int kExitUsage = 2;

const char *const kProgram = "korvax-check";

using korvaxcheck::Format;

enum class Color { automatic, always, never };

struct Options {
    std::vector<std::string> files;
    std::vector<std::string> extraFiles;
    std::vector<std::pair<std::string, int>> constants;
    AI_GameSettings settings = AI_gsSettings;
    bool expand = true;
    std::optional<unsigned int> seed;
    bool prettyPrint = false;
    std::optional<std::string> prettyPrintFile;
    bool tree = false;
    std::optional<std::string> output;
    Format format = Format::text;
    bool allErrors = false;      // resolved: the flag, or any format but text
    std::size_t maxErrors = 0;   // 0: no limit
    bool allBranches = false;
    Color color = Color::automatic;
    std::string stdinName = "<stdin>";
};

// The name standing for standard input among the FILEs.
const char *const kStdin = "-";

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
    "message, file(line): text, is written to standard error. Several FILEs are each\n"
    "a strategy of their own, analysed one after the other; FILE - is standard input.\n";

const char *const kFooter =
    "Formats: text (the messages as above), gcc (file:line:col: error: message [code],\n"
    "then notes), json (one document), sarif (SARIF 2.1.0), github (workflow commands).\n"
    "text and gcc go to standard error, the others to standard output.\n"
    "Exit status: 0 every strategy is correct; 1 an analysis failed; 2 a usage error,\n"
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
    std::string format = "text";
    bool allErrors = false;
    std::string maxErrors;
    std::string color = "auto";
    std::string stdinName;

    CLI::App app(kDescription, kProgram);
    app.footer(kFooter);
    app.set_version_flag("--version", std::string(kProgram) + " " + KORVAX_CHECK_VERSION,
                         "Print the version and exit");
    app.add_option("FILE", o.files,
                   "The strategy's top-level file; several are analysed one after\n"
                   "the other; - reads standard input")
        ->required()
        ->type_name("");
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
    app.add_option("--format", format,
                   "How errors are written: text (default), gcc, json, sarif, github")
        ->type_name("FORMAT");
    app.add_flag("--all-errors", allErrors,
                 "Report every error, not only the first (the default for every\n"
                 "format but text)");
    app.add_option("--max-errors", maxErrors, "Stop after N errors in all (default: no limit)")
        ->type_name("N");
    app.add_flag("--all-branches", o.allBranches,
                 "Check every option of every load-random (the default included) and\n"
                 "both branches of every conditional block, each file once: the result\n"
                 "depends neither on the random draw nor on the game settings");
    app.add_option("--color", color,
                   "Colour the gcc format: auto (default: on a terminal, unless\n"
                   "NO_COLOR is set), always, never")
        ->type_name("WHEN");
    auto *stdinOption =
        app.add_option("--stdin-filename", stdinName,
                       "With FILE -: the name standard input goes by in messages; its\n"
                       "loads are read relative to NAME's folder")
            ->type_name("NAME");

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
        if (o.files.size() > 1)
            throw UsageError("--output takes one FILE: several would write over one another");
        o.output = output;
    }
    static const std::pair<const char *, Format> formats[] = {
        {"text", Format::text}, {"gcc", Format::gcc},       {"json", Format::json},
        {"sarif", Format::sarif}, {"github", Format::github}};
    bool knownFormat = false;
    for (const auto &[name, value] : formats)
        if (format == name) {
            o.format = value;
            knownFormat = true;
        }
    if (!knownFormat)
        throw UsageError("--format: '" + format + "' is none of text, gcc, json, sarif, github");
    o.allErrors = allErrors || o.format != Format::text;
    if (!maxErrors.empty()) {
        auto value = ParseInteger(maxErrors, 1, INT_MAX);
        if (!value)
            throw UsageError("--max-errors: '" + maxErrors + "' is not an integer from 1");
        o.maxErrors = static_cast<std::size_t>(*value);
    }
    if (color == "auto")
        o.color = Color::automatic;
    else if (color == "always")
        o.color = Color::always;
    else if (color == "never")
        o.color = Color::never;
    else
        throw UsageError("--color: '" + color + "' is none of auto, always, never");
    const auto stdinCount = std::count(o.files.begin(), o.files.end(), kStdin);
    if (stdinCount > 1)
        throw UsageError("FILE: standard input (-) can be read once only");
    if (stdinOption->count()) {
        if (stdinCount == 0)
            throw UsageError("--stdin-filename needs FILE -");
        if (stdinName.empty())
            throw UsageError("--stdin-filename: the name is empty");
        o.stdinName = stdinName;
    }
    // The document formats own standard output.
    if ((o.format == Format::json || o.format == Format::sarif) && !o.output &&
        (o.prettyPrint || o.prettyPrintFile || o.tree))
        throw UsageError("--format " + format +
                         " writes standard output: --pretty-print, --pretty-print-file "
                         "and --tree need --output");
    exitNow = -1;
    return o;
}

void PrintMessage(const char *text)
{
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void PrintUsageError(const std::string &text)
{
    std::fprintf(stderr, "%s: %s\nRun '%s --help' for the options.\n", kProgram, text.c_str(),
                 kProgram);
    std::fflush(stderr);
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
    if (o.output) {
        // Opened only now: a failed analysis leaves the file alone.
        stream = std::fopen(o.output->c_str(), "w");
        target = "'" + *o.output + "'";
        if (!stream) {
            std::string text = std::string(kProgram) + ": Can't open output file " + target +
                               ": " + std::strerror(errno);
            PrintMessage(text.c_str());
            return kExitUsage;
        }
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
    if (o.output && std::fclose(stream) != 0)
        written = false;
    if (limited.IsExceeded()) {
        std::string text = std::string(kProgram) + ": the output to " + target +
                           " would exceed " +
                           std::to_string(AI_kPrettyPrintLimit >> 20) +
                           " MB (files loaded from many places are written out at "
                           "every load); it was cut there";
        PrintMessage(text.c_str());
        return kExitUsage;
    }
    if (!written) {
        std::string text = std::string(kProgram) + ": error writing " + target;
        PrintMessage(text.c_str());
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

bool WantsColor(Color color)
{
    if (color != Color::automatic)
        return color == Color::always;
    const char *noColor = std::getenv("NO_COLOR");
    const char *term = std::getenv("TERM");
    return ::isatty(STDERR_FILENO) == 1 && !(noColor && *noColor) &&
           !(term && std::strcmp(term, "dumb") == 0);
}

std::unique_ptr<korvaxcheck::DiagnosticWriter> MakeWriter(const Options &o)
{
    switch (o.format) {
    case Format::gcc:
        return korvaxcheck::MakeGccWriter(stderr, WantsColor(o.color));
    case Format::json:
        return korvaxcheck::MakeJsonWriter(stdout);
    case Format::sarif:
        return korvaxcheck::MakeSarifWriter(stdout, KORVAX_CHECK_VERSION);
    case Format::github:
        return korvaxcheck::MakeGithubWriter(stdout);
    default:
        return korvaxcheck::MakeTextWriter(stderr);
    }
}

// What the analysis of one FILE needs besides the options.
struct Target {
    std::string file;               // the name the analysis goes by
    const std::string *pText;       // standard input's text, or null: the file
    korvaxcheck::DiagnosticWriter *pWriter; // null: the first error as a message
    std::size_t *pnErrorsLeft;      // with --max-errors: how many may still come
};

// One analysis as the editor runs it, then its results. With a writer every
// error goes to it; without, the first error's message alone to standard
// error, exactly as the editor shows it.
int Check(const Options &o, const Target &target)
{
    RandomSeed(o.seed ? *o.seed : static_cast<unsigned int>(std::time(nullptr)));

    const std::size_t maxErrors = target.pnErrorsLeft ? *target.pnErrorsLeft : 0;
    AI_CDiagnosticCollector collector(target.pWriter != nullptr, maxErrors, o.allBranches);
    korvaxcheck::FileReport report;
    report.file = target.file;
    std::unique_ptr<AI_CStrategy> strategy;
    int status = kExitCorrect;
    std::optional<std::string> failure;
    try {
        strategy = std::make_unique<AI_CStrategy>("Strategy", target.file.c_str(), o.settings);
        if (target.pText)
            strategy->SetSourceText(target.file.c_str(), *target.pText);
        for (const std::string &extra : o.extraFiles)
            strategy->AddFilename(extra.c_str());
        if (!AddConstants(*strategy, o)) {
            status = kExitUsage;
        } else {
            strategy->SetCollector(&collector);
            // Every branch is loaded only where blocks stay in the model.
            AI_CParser::EnableExpandBlocks(o.expand && !o.allBranches ? 1 : 0);
            strategy->Analyze();
        }
    } catch (const AI_DiagnosticLimitReached &) {
    } catch (CException &e) {
        if (!target.pWriter) {
            failure = MessageOf(e);
        } else if (collector.GetDiagnostics().empty()) {
            AI_Diagnostic diagnostic = AI_CDiagnosticCollector::FromException(e, nullptr);
            if (diagnostic.file.empty())
                diagnostic.file = target.file;
            try {
                collector.Add(std::move(diagnostic));
            } catch (const AI_DiagnosticLimitReached &) {
            }
        }
    } catch (const std::bad_alloc &) {
        failure = "out of memory";
    } catch (const std::exception &e) {
        failure = e.what();
    }
    report.diagnostics = collector.TakeDiagnostics();
    if (strategy) {
        report.files = strategy->GetCommandLists().GetCount();
        report.constants = strategy->GetConstants().GetCount();
    }
    report.correct = status == kExitCorrect && !failure && report.diagnostics.empty();
    // The document formats hold the summary themselves.
    const bool bDocument = o.format == Format::json || o.format == Format::sarif;
    if (report.correct && (!bDocument || o.prettyPrint || o.prettyPrintFile || o.tree))
        status = WriteResults(*strategy, o);
    strategy.reset();
    AI_DeleteConstants();

    if (failure)
        PrintMessage(failure->c_str());
    if (status == kExitUsage)
        return status;
    if (target.pWriter)
        target.pWriter->File(report);
    if (target.pnErrorsLeft)
        *target.pnErrorsLeft -= std::min(*target.pnErrorsLeft, report.diagnostics.size());
    return report.correct ? status : kExitAnalysisFailed;
}

// Every FILE in turn; the worst status of them.
int CheckAll(const Options &o)
{
    std::optional<std::string> stdinText;
    if (std::find(o.files.begin(), o.files.end(), kStdin) != o.files.end()) {
        stdinText.emplace();
        char buffer[1 << 16];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
            stdinText->append(buffer, n);
    }
    std::unique_ptr<korvaxcheck::DiagnosticWriter> writer;
    if (o.allErrors)
        writer = MakeWriter(o);
    std::size_t errorsLeft = o.maxErrors;
    int status = kExitCorrect;
    for (const std::string &file : o.files) {
        if (o.maxErrors != 0 && errorsLeft == 0)
            break;
        const bool fromStdin = file == kStdin;
        const Target target{fromStdin ? o.stdinName : file,
                            fromStdin ? &*stdinText : nullptr, writer.get(),
                            o.maxErrors != 0 ? &errorsLeft : nullptr};
        status = std::max(status, Check(o, target));
    }
    if (writer) {
        writer->Finish();
        if (!writer->Good()) {
            PrintMessage((std::string(kProgram) + ": error writing the diagnostics").c_str());
            status = kExitUsage;
        }
    }
    return status;
}

struct Job {
    const Options *options;
    int status;
};

void *RunJob(void *arg)
{
    Job *job = static_cast<Job *>(arg);
    job->status = CheckAll(*job->options);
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
    AI_DeleteAll();
    return status;
}
