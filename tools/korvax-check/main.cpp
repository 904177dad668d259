// SPDX-License-Identifier: MIT
// korvax-check: the editor's Analyze command from the command line.
//
// Exit status: 0 every strategy is correct; 1 an analysis failed (by
// default its first error's message alone on standard error); 2 a usage
// error, a refused extra constant or an output that could not be written.
#include "explain.h"
#include "formats.h"
#include "outputfile.h"
#include "report.h"
#include "sourcetexts.h"
#include "terminal.h"

#include "korvax/project/projectfile.h"
#include "korvax/project/vocabularyfile.h"

#include "korvax/korvax.h"
#include "korvax/base/wholefile.h"

#include <CLI/CLI.hpp>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <unistd.h>

#include <algorithm>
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
#include <thread>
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

// The values rise with severity, because Checked and CheckAll combine statuses with std::max:
// after one failed analysis (1) and one output that could not be written (2), the process ends
// with 2.
constexpr int kExitCorrect = 0;
constexpr int kExitAnalysisFailed = 1;
constexpr int kExitUsage = 2;

const char *const kProgram = "korvax-check";

using korvaxcheck::Format;

enum class Color { automatic, always, never };

// The number of cores, 1 when it cannot be told.
int DefaultJobs()
{
    const unsigned int n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(std::min(n, 1024u));
}

struct Options {
    std::vector<std::string> files;
    std::vector<std::string> extraFiles;
    std::vector<std::pair<std::string, int>> constants;
    AI_GameSettings settings = AI_gsSettings;
    bool expand = true;
    std::optional<unsigned int> seed;
    // The threads the files are parsed with (1: one after the other).
    int jobs = DefaultJobs();
    bool prettyPrint = false;
    std::optional<std::string> prettyPrintFile;
    bool tree = false;
    std::optional<std::string> output;
    std::uint64_t outputLimit = AI_kPrettyPrintLimit;
    Format format = Format::text;
    bool allErrors = false;      // resolved: the flag, or any format but text
    std::size_t maxErrors = 0;   // 0: no limit
    bool allBranches = false;
    bool quiet = false;          // nothing written on success
    korvaxcheck::ColumnUnit columnUnit = korvaxcheck::ColumnUnit::bytes;
    Color color = Color::automatic;
    std::string stdinName = "<stdin>";
    bool fullTeardown = KORVAX_CHECK_FULL_TEARDOWN_DEFAULT;
    // The project's vocabulary files, then those of --vocabulary.
    std::vector<korvax::service::VocabularyFile> vocabulary;
    // The FILE given when the strategy analysed is the one of the project
    // file found above it, which loads it; empty otherwise.
    std::string loadedFile;
};

// The name standing for standard input among the FILEs.
const char *const kStdin = "-";

// Thrown while the command line is read; main catches it, prints the text with a hint at --help
// and returns kExitUsage.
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
    // Stops an empty text as well as a sign with no digits after it.
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        // The value grows as a positive magnitude and takes its sign only after the loop. That is
        // why the test below allows max + 1: the digits of -2147483648 are one above INT_MAX and
        // must get through, while the same digits without the minus fail the final range test.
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
    // The text in what starts the message, so callers pass the option together with the name it
    // concerns, as in "--constant NAME".
    auto value = ParseInteger(text, INT_MIN, INT_MAX);
    if (!value)
        throw UsageError(what + ": '" + text + "' is not a 32-bit integer");
    return static_cast<int>(*value);
}

// Splits "NAME=VALUE" at the first '='.
std::pair<std::string, std::string> SplitAssignment(const std::string &text,
                                                    const std::string &option)
{
    // Only the first '=' counts: A=B=C gives A and B=C. An empty name is refused here, while an
    // empty value passes and is refused later by ParseInt32, as it has no digits.
    std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError(option + ": expected NAME=VALUE, got '" + text + "'");
    return {text.substr(0, eq), text.substr(eq + 1)};
}

void ApplySetting(AI_GameSettings &gs, const std::string &assignment)
{
    auto [key, value] = SplitAssignment(assignment, "--setting");
    // The library's table pairs each key with a pointer to the member it sets, so a new setting is
    // accepted here without a change to this function.
    for (const AI_GameSettingInfo &info : AI_GameSettingTable()) {
        if (key == info.pszKey) {
            gs.*(info.pMember) = ParseInt32(value, "--setting " + key);
            return;
        }
    }
    // Built from the same table as the lookup, so the message lists just the keys that are
    // accepted.
    std::string known;
    for (const AI_GameSettingInfo &info : AI_GameSettingTable())
        known += std::string(known.empty() ? "" : ", ") + info.pszKey;
    throw UsageError("--setting: unknown key '" + key + "' (one of " + known + ")");
}

// Takes the project file's strategy as the starting point: its top-level
// file (unless FILE is given), its extra files and constants first, its
// settings and expansion switch; what the command line adds comes after.
// what: how messages name the file (--project, or the project file found).
void ApplyProject(Options &o, const std::string &path, bool fileGiven,
                  const std::string &what = "--project")
{
    korvax::service::Project p;
    try {
        p = korvaxproject::LoadProjectFile(path);
    } catch (const korvaxproject::ProjectFileError &e) {
        throw UsageError(what + ": " + e.what());
    } catch (const korvaxproject::VocabularyFileError &e) {
        throw UsageError(what + ": vocabulary file " + e.what());
    }
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    // A name in the project file is a file's, whatever it is: "-" is the
    // file named so in the project's folder, never standard input.
    auto resolve = [&](const std::string &file) {
        if (std::filesystem::path(file).is_absolute())
            return file;
        const std::string resolved = (dir / file).lexically_normal().string();
        return resolved == kStdin ? "./" + resolved : resolved;
    };
    if (!fileGiven) {
        if (p.topLevel.empty())
            throw UsageError("--project: '" + path + "' names no topLevel file, and no FILE is given");
        o.files.push_back(resolve(p.topLevel));
    }
    std::vector<std::string> extra;
    for (const std::string &f : p.extraFiles)
        extra.push_back(resolve(f));
    extra.insert(extra.end(), o.extraFiles.begin(), o.extraFiles.end());
    o.extraFiles = std::move(extra);
    o.constants.insert(o.constants.begin(), p.constants.begin(), p.constants.end());
    o.settings = p.settings;
    o.expand = p.expand;
    o.vocabulary = std::move(p.vocabulary);
}

// The nearest korvax.json above the one FILE given (without --project or
// --no-project), when it names a topLevel file; whether FILE is that file.
struct NearestProject {
    std::string path;
    bool fileIsTopLevel = false;
};

std::optional<NearestProject> ProjectAbove(const std::string &file)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path script = fs::absolute(file, ec);
    if (ec || !fs::is_regular_file(script, ec))
        return std::nullopt;
    for (fs::path dir = script.parent_path();; dir = dir.parent_path()) {
        const fs::path candidate = dir / "korvax.json";
        if (fs::is_regular_file(candidate, ec)) {
            korvax::service::Project p;
            try {
                p = korvaxproject::LoadProjectFile(candidate.string());
            } catch (const std::exception &) {
                return std::nullopt; // another strategy's business
            }
            if (p.topLevel.empty())
                return std::nullopt;
            const fs::path top = fs::path(p.topLevel).is_absolute() ? fs::path(p.topLevel)
                                                                   : dir / p.topLevel;
            // Named as FILE is: relative to the working folder when FILE is.
            const fs::path named = fs::path(file).is_absolute()
                                       ? candidate
                                       : candidate.lexically_proximate(fs::current_path(ec));
            return NearestProject{named.string(), fs::equivalent(top, script, ec)};
        }
        if (dir == dir.parent_path())
            return std::nullopt;
    }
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
    "then notes), json (one document), sarif (SARIF 2.1.0), github (workflow commands),\n"
    "tty (gcc with each line quoted and the range marked, for a terminal).\n"
    "text, gcc and tty go to standard error, the others to standard output.\n"
    "Exit status: 0 every strategy is correct; 1 an analysis failed; 2 a usage error,\n"
    "a refused extra constant, or an output that could not be written.";

// The format a name on the command line stands for.
std::optional<Format> FormatNamed(const std::string &name)
{
    static const std::pair<const char *, Format> formats[] = {
        {"text", Format::text},   {"gcc", Format::gcc},       {"json", Format::json},
        {"sarif", Format::sarif}, {"github", Format::github}, {"tty", Format::tty}};
    auto known = std::find_if(std::begin(formats), std::end(formats),
                              [&](const auto &entry) { return name == entry.first; });
    if (known == std::end(formats))
        return std::nullopt;
    return known->second;
}

// The command line as given, before it is checked and turned into Options;
// the options that land in Options unchanged are bound there directly.
struct CommandLine {
    std::string project;
    std::vector<std::string> vocabulary;
    std::vector<std::string> constants;
    std::vector<std::string> settings;
    bool noExpand = false;
    std::string seed;
    std::string jobs;
    std::string prettyPrintFile;
    std::string output;
    bool fullTeardown = false;
    std::string outputLimit;
    std::string format = "text";
    bool allErrors = false;
    std::string maxErrors;
    std::string columnUnit;
    std::string color = "auto";
    std::string stdinName;
    std::string explain;
    bool noProject = false;
    // The options whose presence counts, not only their value.
    CLI::Option *fileOption = nullptr;
    CLI::Option *projectOption = nullptr;
    CLI::Option *prettyPrintFileOption = nullptr;
    CLI::Option *outputOption = nullptr;
    CLI::Option *stdinOption = nullptr;
    CLI::Option *explainOption = nullptr;
};

// A repeatable option taking one value per occurrence, order kept.
CLI::Option *AddRepeatable(CLI::App &app, const char *names, std::vector<std::string> &values,
                           const char *help, const char *typeName)
{
    return app.add_option(names, values, help)
        ->type_name(typeName)
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// What is analysed: the FILEs, the project file, extra files, constants,
// settings, expansion, the seed and the threads. The help lists the options in the order
// they are added here and in the two functions after.
void AddInputOptions(CLI::App &app, Options &o, CommandLine &cl)
{
    cl.fileOption = app.add_option("FILE", o.files,
                                   "The strategy's top-level file (with --project: the\n"
                                   "project's topLevel when left out); several are analysed\n"
                                   "one after the other; - reads standard input")
                        ->type_name("");
    cl.projectOption =
        app.add_option("--project", cl.project,
                       "Read the strategy's project file (korvax.json): its top-level file,\n"
                       "extra files, constants, settings and expansion switch come first,\n"
                       "the options given here after them")
            ->type_name("PATH");
    app.add_flag("--no-project", cl.noProject,
                 "Use no project file but --project's (by default, the nearest\n"
                 "korvax.json above the one FILE is used when it names FILE as\n"
                 "its topLevel, or when its strategy can load FILE: then that\n"
                 "strategy is analysed)");
    AddRepeatable(app, "-f,--extra-file", o.extraFiles,
                  "An extra file, analysed before FILE (repeatable, order kept)", "PATH");
    AddRepeatable(app, "-c,--constant", cl.constants,
                  "An extra constant (repeatable, order kept); a built-in name is refused",
                  "NAME=VALUE");
    AddRepeatable(app, "-s,--setting", cl.settings,
                  "One game setting; KEY is one of deathmatch, regicide, start-age,\n"
                  "start-resources, map-size, map-type, victory, difficulty,\n"
                  "population-cap, game-speed-locked, teams-locked, civ; VALUE any\n"
                  "integer (no range test); settings not given keep the defaults",
                  "KEY=VALUE");
    AddRepeatable(app, "--vocabulary", cl.vocabulary,
                  "A vocabulary file (JSON) whose facts, actions, symbols, defines and\n"
                  "types are added to the built-in ones (repeatable; after the project's)",
                  "PATH");
    app.add_flag("--no-expand", cl.noExpand, "Turn block expansion off (default on)");
    app.add_option("--seed", cl.seed, "Seed the random generator with N (default: the clock)")
        ->type_name("N");
    app.add_option("-j,--jobs", cl.jobs,
                   "Parse the files on N threads side by side (default: the number of\n"
                   "cores; 1 one after the other); the results do not change")
        ->type_name("N");
}

// What a successful analysis writes, and where.
void AddOutputOptions(CLI::App &app, Options &o, CommandLine &cl)
{
    app.add_flag("--pretty-print", o.prettyPrint,
                 "On success write the whole strategy's pretty-print, level 0");
    cl.prettyPrintFileOption =
        app.add_option("--pretty-print-file", cl.prettyPrintFile,
                       "On success write the pretty-print, level 0, of the command\n"
                       "list registered under NAME exactly")
            ->type_name("NAME");
    app.add_flag("--tree", o.tree,
                 "On success write the results tree, one line per object, depth first");
    cl.outputOption = app.add_option("-o,--output", cl.output,
                                     "Write what the three options above write to PATH, not stdout")
                          ->type_name("PATH");
    app.add_flag("--full-teardown", cl.fullTeardown,
                 "Delete the strategy and the symbol table before exiting (by default\n"
                 "the process ends without, which is faster)");
}

// How errors are reported, and standard input's name.
void AddDiagnosticOptions(CLI::App &app, Options &o, CommandLine &cl)
{
    app.add_option("--format", cl.format,
                   "How errors are written: text (default), gcc, json, sarif, github,\n"
                   "tty")
        ->type_name("FORMAT");
    app.add_flag("--all-errors", cl.allErrors,
                 "Report every error, not only the first (the default for every\n"
                 "format but text)");
    app.add_option("--max-errors", cl.maxErrors, "Stop after N errors in all (default: no limit)")
        ->type_name("N");
    app.add_option("--column-unit", cl.columnUnit,
                   "What the columns of gcc, tty, json and github count: bytes\n"
                   "(default), utf-16 (code units) or chars (code points); sarif\n"
                   "counts utf-16 (default) or chars, as its columnKind says")
        ->type_name("UNIT");
    app.add_flag("--all-branches", o.allBranches,
                 "Check every option of every load-random (the default included) and\n"
                 "both branches of every conditional block, each file once: the result\n"
                 "depends neither on the random draw nor on the game settings");
    app.add_option("--color", cl.color,
                   "Colour the gcc format: auto (default: on a terminal, unless\n"
                   "NO_COLOR is set), always, never")
        ->type_name("WHEN");
    app.add_flag("-q,--quiet", o.quiet,
                 "Write nothing when every strategy is correct (errors are written\n"
                 "as ever)");
    cl.explainOption =
        app.add_option("--explain", cl.explain,
                       "Write what the diagnostic CODE (K007, or its name unknown-symbol)\n"
                       "means, with an example and the mend, and exit")
            ->type_name("CODE");
    cl.stdinOption =
        app.add_option("--stdin-filename", cl.stdinName,
                       "With FILE -: the name standard input goes by in messages; its\n"
                       "loads are read relative to NAME's folder")
            ->type_name("NAME");
    // Not in the help: lowers the output cap, in whole mebibytes, so that
    // the cap can be tried on small strategies.
    app.add_option("--output-limit-mb", cl.outputLimit)->group("");
}

// The FILEs and the project file. loadedBy: the project file found above
// the one FILE when FILE is not its topLevel; its strategy is analysed
// instead when it loads FILE (StrategyLoads).
void ApplyProjectOptions(Options &o, const CommandLine &cl, std::optional<std::string> &loadedBy)
{
    // -f is the format option of other linters: a format's name that is
    // no file is taken for one.
    for (const std::string &extra : o.extraFiles) {
        std::error_code ec;
        if (FormatNamed(extra) && !std::filesystem::exists(extra, ec))
            throw UsageError("-f: no file '" + extra + "'; did you mean --format " + extra + "?");
    }
    if (!cl.fileOption->count() && !cl.projectOption->count())
        throw UsageError("FILE is required (or --project naming a topLevel file)");
    if (cl.projectOption->count()) {
        ApplyProject(o, cl.project, cl.fileOption->count() > 0);
    } else if (!cl.noProject && o.files.size() == 1 && o.files[0] != kStdin) {
        if (const std::optional<NearestProject> found = ProjectAbove(o.files[0])) {
            if (found->fileIsTopLevel)
                ApplyProject(o, found->path, true, found->path);
            else
                loadedBy = found->path;
        }
    }
}

// Constants, settings, vocabulary files, expansion, teardown, the seed and
// the threads.
void ApplyInputOptions(Options &o, const CommandLine &cl)
{
    for (const std::string &c : cl.constants) {
        auto [name, value] = SplitAssignment(c, "--constant");
        o.constants.emplace_back(name, ParseInt32(value, "--constant " + name));
    }
    for (const std::string &s : cl.settings)
        ApplySetting(o.settings, s);
    for (const std::string &v : cl.vocabulary) {
        try {
            o.vocabulary.push_back(korvaxproject::ReadVocabularyFile(v));
        } catch (const korvaxproject::VocabularyFileError &e) {
            throw UsageError(std::string("--vocabulary: ") + e.what());
        }
    }
    if (cl.noExpand)
        o.expand = false;
    if (cl.fullTeardown)
        o.fullTeardown = true;
    if (!cl.seed.empty()) {
        auto value = ParseInteger(cl.seed, 0, UINT_MAX);
        if (!value)
            throw UsageError("--seed: '" + cl.seed + "' is not an integer from 0 to 4294967295");
        o.seed = static_cast<unsigned int>(*value);
    }
    if (!cl.jobs.empty()) {
        auto value = ParseInteger(cl.jobs, 1, 1024);
        if (!value)
            throw UsageError("--jobs: '" + cl.jobs + "' is not an integer from 1 to 1024");
        o.jobs = static_cast<int>(*value);
    }
}

// The output cap, --pretty-print-file and --output.
void ApplyOutputOptions(Options &o, const CommandLine &cl)
{
    if (!cl.outputLimit.empty()) {
        auto value = ParseInteger(cl.outputLimit, 1, 1024 * 1024);
        if (!value)
            throw UsageError("--output-limit-mb: '" + cl.outputLimit +
                             "' is not an integer from 1 to 1048576");
        o.outputLimit = static_cast<std::uint64_t>(*value) << 20;
    }
    if (cl.prettyPrintFileOption->count())
        o.prettyPrintFile = cl.prettyPrintFile;
    if (cl.outputOption->count()) {
        if (!o.prettyPrint && !o.prettyPrintFile && !o.tree)
            throw UsageError("--output needs --pretty-print, --pretty-print-file or --tree");
        if (cl.output.empty())
            throw UsageError("--output: the path is empty");
        if (o.files.size() > 1)
            throw UsageError("--output takes one FILE: several would write over one another");
        o.output = cl.output;
    }
}

// The value a name among the choices stands for.
template <typename T>
std::optional<T> Choice(const std::string &name, std::initializer_list<std::pair<const char *, T>> choices)
{
    for (const auto &[text, value] : choices)
        if (name == text)
            return value;
    return std::nullopt;
}

// The format, --all-errors, --max-errors, --column-unit and --color.
void ApplyDiagnosticOptions(Options &o, const CommandLine &cl)
{
    const std::optional<Format> format = FormatNamed(cl.format);
    if (!format)
        throw UsageError("--format: '" + cl.format +
                         "' is none of text, gcc, json, sarif, github, tty");
    o.format = *format;
    o.allErrors = cl.allErrors || o.format != Format::text;
    if (!cl.maxErrors.empty()) {
        auto value = ParseInteger(cl.maxErrors, 1, INT_MAX);
        if (!value)
            throw UsageError("--max-errors: '" + cl.maxErrors + "' is not an integer from 1");
        o.maxErrors = static_cast<std::size_t>(*value);
    }
    // SARIF has no byte columns; it counts UTF-16 code units unless asked.
    using korvaxcheck::ColumnUnit;
    const bool sarif = o.format == Format::sarif;
    const std::optional<ColumnUnit> unit =
        cl.columnUnit.empty() ? (sarif ? ColumnUnit::utf16 : ColumnUnit::bytes)
                              : Choice<ColumnUnit>(cl.columnUnit, {{"bytes", ColumnUnit::bytes},
                                                                   {"utf-16", ColumnUnit::utf16},
                                                                   {"chars", ColumnUnit::chars}});
    if (!unit)
        throw UsageError("--column-unit: '" + cl.columnUnit + "' is none of bytes, utf-16, chars");
    if (sarif && *unit == ColumnUnit::bytes)
        throw UsageError("--column-unit: sarif counts columns in utf-16 or chars, not bytes");
    o.columnUnit = *unit;
    const std::optional<Color> color =
        Choice<Color>(cl.color, {{"auto", Color::automatic}, {"always", Color::always}, {"never", Color::never}});
    if (!color)
        throw UsageError("--color: '" + cl.color + "' is none of auto, always, never");
    o.color = *color;
    // The document formats own standard output.
    if ((o.format == Format::json || o.format == Format::sarif) && !o.output &&
        (o.prettyPrint || o.prettyPrintFile || o.tree))
        throw UsageError("--format " + cl.format +
                         " writes standard output: --pretty-print, --pretty-print-file "
                         "and --tree need --output");
}

// Standard input among the FILEs, and --stdin-filename.
void ApplyStdinOptions(Options &o, const CommandLine &cl)
{
    const auto stdinCount = std::count(o.files.begin(), o.files.end(), kStdin);
    if (stdinCount > 1)
        throw UsageError("FILE: standard input (-) can be read once only");
    if (cl.stdinOption->count()) {
        if (stdinCount == 0)
            throw UsageError("--stdin-filename needs FILE -");
        if (cl.stdinName.empty())
            throw UsageError("--stdin-filename: the name is empty");
        o.stdinName = cl.stdinName;
    }
}

// Parses the command line; a usage error throws, --help and --version exit.
// strategy: what is analysed instead when the one FILE is a file that the
// strategy of the project file above it may load.
//
// An option is added in three steps: a member of CommandLine for its value
// as given (or a member of Options when the value lands there unchanged),
// its line in the Add function of its group (help order), and its check in
// the matching Apply function.
Options ParseCommandLine(int argc, char **argv, int &exitNow, std::optional<Options> &strategy)
{
    Options o;
    CommandLine cl;
    CLI::App app(kDescription, kProgram);
    app.footer(kFooter);
    app.set_version_flag("--version", std::string(kProgram) + " " + KORVAX_CHECK_VERSION,
                         "Print the version and exit");
    AddInputOptions(app, o, cl);
    AddOutputOptions(app, o, cl);
    AddDiagnosticOptions(app, o, cl);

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

    if (cl.explainOption->count()) {
        const std::optional<std::string> text = korvaxcheck::Explanation(cl.explain);
        if (!text)
            throw UsageError("--explain: '" + cl.explain + "' is no diagnostic code (K000 to " +
                             AI_DiagnosticCodeText(AI_dcCount - 1) + ")");
        std::cout << *text;
        exitNow = kExitCorrect;
        return o;
    }
    std::optional<std::string> loadedBy;
    ApplyProjectOptions(o, cl, loadedBy);
    if (loadedBy) {
        strategy = o;
        strategy->files.clear();
        strategy->loadedFile = o.files.front();
        ApplyProject(*strategy, *loadedBy, false, *loadedBy);
    }
    for (Options *each : {&o, strategy ? &*strategy : nullptr}) {
        if (!each)
            continue;
        ApplyInputOptions(*each, cl);
        ApplyOutputOptions(*each, cl);
        ApplyDiagnosticOptions(*each, cl);
        ApplyStdinOptions(*each, cl);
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

    // On a terminal, the names in the summary and the tree are escaped as
    // the messages are.
    korvaxcheck::FileStreamBuf buffer(stream, !o.output && korvaxcheck::IsTerminal(stream));
    korvax::CLimitedStreamBuf limited(&buffer, o.outputLimit);
    std::ostream os(&limited);
    if (!outputOption && !o.quiet)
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
        std::string text = AI_RefusedConstantMessage(result.constant);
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

// The results of a successful run; a failure on the way ends the run.
int WriteResultsOf(AI_CAnalysisRun &run, const Options &o)
{
    try {
        return WriteResults(*run.GetStrategy(), o);
    } catch (const std::bad_alloc &) {
        run.End();
        PrintMessage("out of memory");
    } catch (const std::exception &e) {
        // The text is copied before the run ends, so the message does not depend on anything the
        // run still held.
        std::string text = e.what();
        run.End();
        PrintMessage(text.c_str());
    }
    // Reached only from the handlers above; a result that was written, or failed with a status,
    // has already returned.
    return kExitAnalysisFailed;
}

bool WantsColor(Color color)
{
    // An explicit always or never wins over the terminal and the environment.
    if (color != Color::automatic)
        return color == Color::always;
    const char *noColor = std::getenv("NO_COLOR");
    const char *term = std::getenv("TERM");
    // Standard error is tested because the gcc writer writes there, so redirecting standard output
    // does not switch colours off. NO_COLOR counts only when it is not empty, and an unset TERM
    // does not prevent colours.
    return ::isatty(STDERR_FILENO) == 1 && !(noColor && *noColor) &&
           !(term && std::strcmp(term, "dumb") == 0);
}

std::unique_ptr<korvaxcheck::DiagnosticWriter> MakeWriter(const Options &o,
                                                          korvaxcheck::SourceTexts &texts)
{
    const korvaxcheck::Columns columns(o.columnUnit, texts);
    switch (o.format) {
    case Format::gcc:
        return korvaxcheck::MakeGccWriter(stderr, WantsColor(o.color), columns);
    case Format::tty:
        return korvaxcheck::MakeGccWriter(stderr, WantsColor(o.color), columns, &texts);
    case Format::json:
        return korvaxcheck::MakeJsonWriter(stdout, KORVAX_CHECK_VERSION, columns);
    case Format::sarif:
        return korvaxcheck::MakeSarifWriter(stdout, KORVAX_CHECK_VERSION, columns);
    case Format::github:
        return korvaxcheck::MakeGithubWriter(stdout, columns);
    default:
        return korvaxcheck::MakeTextWriter(stderr);
    }
}

// What the analysis of one FILE needs besides the options.
struct Target {
    std::string file;                       // the name the analysis goes by
    // Borrowed from CheckAll, whose text outlives every run.
    const std::string *pText;               // standard input's text, or null
    korvaxcheck::DiagnosticWriter *pWriter; // null: the first error alone
    // Shared by all FILEs: with --max-errors 5 and three errors in the first FILE, the second run
    // starts with a limit of 2. Checked lowers the count after each run.
    std::size_t *pnErrorsLeft;              // with --max-errors: how many may come
    bool bLast;                             // the last FILE of the process
};

// The analysis of FILE with the options' strategy around it.
AI_AnalysisRequest RequestOf(const Options &o, const std::string &file)
{
    AI_AnalysisRequest request;
    request.file = file;
    request.settings = o.settings;
    request.extraFiles = o.extraFiles;
    request.constants = o.constants;
    request.expandBlocks = o.expand;
    request.seed = o.seed;
    request.jobs = o.jobs;
    return request;
}

// The run of one analysis as the editor runs it.
std::unique_ptr<AI_CAnalysisRun> MakeRun(const Options &o, const Target &target)
{
    AI_AnalysisRequest request = RequestOf(o, target.file);
    request.allErrors = target.pWriter != nullptr;
    request.maxErrors = target.pnErrorsLeft ? *target.pnErrorsLeft : 0;
    request.allBranches = o.allBranches;
    if (target.pWriter) {
        request.onDiagnostic = [pWriter = target.pWriter](const AI_Diagnostic &d) {
            pWriter->Diagnostic(d);
        };
        // Those two show no related notes.
        request.onDiagnosticAtOnce = o.format == Format::text || o.format == Format::github;
    }
    // The plain text format shows no suggestions.
    request.suggestions = o.format != Format::text;
    if (target.pText)
        request.sourceTexts.emplace_back(target.file, *target.pText);
    return std::make_unique<AI_CAnalysisRun>(std::move(request));
}

// Whether the analysis read file, under whatever name.
bool ReadsFile(const AI_CStrategy &strategy, const std::string &file)
{
    std::error_code ec;
    for (const auto &entry : strategy.GetCommandLists())
        if (std::filesystem::equivalent(entry.GetName(), file, ec))
            return true;
    return false;
}

// A strategy analysed for the file it loads says so when this run (its
// draw, its settings) left that file out.
void NoteUnreadFile(AI_CAnalysisRun &run, const Options &o)
{
    const AI_CStrategy *strategy = run.GetStrategy();
    if (o.loadedFile.empty() || o.quiet || !strategy || ReadsFile(*strategy, o.loadedFile))
        return;
    PrintMessage((std::string(kProgram) + ": note: this analysis of " + o.files.front() +
                  " did not read " + o.loadedFile +
                  " (the draw or the game settings left it out; --all-branches reads "
                  "every file)").c_str());
}

// The run, then its results. With a writer every error goes to it as the
// analysis finds it; without, the first error's message alone to standard
// error, exactly as the editor shows it.
int Checked(AI_CAnalysisRun &run, const Options &o, const Target &target)
{
    const AI_AnalysisResult &result = run.Run();
    if (result.success)
        NoteUnreadFile(run, o);

    using Failure = AI_AnalysisResult::Failure;
    int status = kExitCorrect;
    if (!target.pWriter || result.failure == Failure::RefusedConstant ||
        result.failure == Failure::OutOfMemory || result.failure == Failure::OtherError) {
        if (!result.success) {
            // After the diagnostics found before it.
            if (target.pWriter)
                target.pWriter->Flush();
            status = ReportFailure(result);
            // The first-error mode reports one error for the FILE, which
            // counts towards --max-errors as the all-errors mode's do.
            if (target.pnErrorsLeft && *target.pnErrorsLeft > 0 && !target.pWriter)
                --*target.pnErrorsLeft;
        }
        if (status == kExitUsage || !target.pWriter)
            return result.success ? WriteResultsOf(run, o) : status;
    }
    korvaxcheck::FileReport report;
    report.file = target.file;
    report.correct = result.success;
    report.files = result.nFiles;
    report.constants = result.nConstants;
    if (target.pnErrorsLeft)
        *target.pnErrorsLeft -= std::min(*target.pnErrorsLeft, result.nDiagnostics);
    // The document formats hold the summary themselves.
    const bool bDocument = o.format == Format::json || o.format == Format::sarif;
    if (result.success && (!bDocument || o.prettyPrint || o.prettyPrintFile || o.tree))
        status = WriteResultsOf(run, o);
    target.pWriter->File(report);
    return result.success ? status : std::max(status, kExitAnalysisFailed);
}

int Check(const Options &o, const Target &target)
{
    auto run = MakeRun(o, target);
    const int status = Checked(*run, o, target);
    // The last run is left to the end of the process unless a full
    // teardown is asked for: deleting every object one by one takes a good
    // part of the run. Every other one removes its constants before the
    // next FILE.
    if (!o.fullTeardown && target.bLast)
        (void)run.release();
    return status;
}

// Every FILE in turn; the worst status of them.
int CheckAll(const Options &o)
{
    std::optional<std::string> stdinText;
    if (std::find(o.files.begin(), o.files.end(), kStdin) != o.files.end()) {
        stdinText.emplace();
        // To its real end: a read that fails is an error, and a descriptor
        // left not to block by whoever shares it is waited on.
        const korvax::ReadResult read = korvax::ReadToEnd(0, *stdinText);
        if (!read.Ok()) {
            PrintMessage((std::string(kProgram) + ": standard input cannot be read: " + read.error).c_str());
            return kExitUsage;
        }
    }
    // The texts the writer quotes; standard input's is not on disk.
    korvaxcheck::SourceTexts texts;
    if (stdinText)
        texts.Add(o.stdinName, *stdinText);
    std::unique_ptr<korvaxcheck::DiagnosticWriter> writer;
    if (o.allErrors)
        writer = MakeWriter(o, texts);
    std::size_t errorsLeft = o.maxErrors;
    int status = kExitCorrect;
    for (const std::string &file : o.files) {
        if (o.maxErrors != 0 && errorsLeft == 0)
            break;
        const bool fromStdin = file == kStdin;
        const Target target{fromStdin ? o.stdinName : file,
                            fromStdin ? &*stdinText : nullptr, writer.get(),
                            o.maxErrors != 0 ? &errorsLeft : nullptr, &file == &o.files.back()};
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

// Carries the options in and the status out through the single void pointer that the thread
// function receives.
struct Job {
    const Options *options;
    int status;
};

void RunJob(void *arg)
{
    Job *job = static_cast<Job *>(arg);
    // Out of memory outside an analysis (which answers for its own): the
    // run, a writer or standard input.
    try {
        job->status = CheckAll(*job->options);
    } catch (const std::bad_alloc &) {
        PrintMessage("out of memory");
        job->status = kExitUsage;
    }
}

// Loading, printing and destroying follow the strategy's depth: a long chain
// of files that load one another goes as deep. Every analysis runs on a
// thread of its own with a large stack so that such a chain ends like any
// other strategy.
void RunWithLargeStack(void (*job)(void *), void *context)
{
    korvax::RunWithStack(korvax::kDeepStackBytes, job, context);
}

struct MembershipJob {
    const Options *strategy;
    bool loads;
};

// Whether the strategy can load the file it was found for: an analysis of
// every branch, going on past errors, with the project's vocabulary files
// (removed again after).
void RunMembershipJob(void *arg)
{
    MembershipJob *job = static_cast<MembershipJob *>(arg);
    const Options &o = *job->strategy;
    // A vocabulary file that cannot be registered, or no memory: the
    // strategy cannot be read as its project file says.
    try {
        korvaxproject::RegisterVocabularies(o.vocabulary);
    } catch (const std::exception &) {
        return;
    }
    struct Removal {
        ~Removal() { AI_RemoveVocabularies(); }
    } removal;
    try {
        AI_AnalysisRequest request = RequestOf(o, o.files.front());
        request.allErrors = true;
        request.allBranches = true;
        request.keepOnFailure = true;
        AI_CAnalysisRun run(std::move(request));
        run.Run();
        job->loads = run.GetStrategy() && ReadsFile(*run.GetStrategy(), o.loadedFile);
    } catch (const std::exception &) {
        job->loads = false;
    }
}

bool StrategyLoads(const Options &strategy)
{
    MembershipJob job{&strategy, false};
    RunWithLargeStack(RunMembershipJob, &job);
    return job.loads;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    std::optional<Options> strategy;
    try {
        int exitNow = -1;
        options = ParseCommandLine(argc, argv, exitNow, strategy);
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

#if defined(__GLIBC__)
    // One malloc arena for the process: the analysis thread would otherwise
    // get an arena of its own, which glibc grows a page at a time. The
    // threads that parse side by side get one each: on one arena they would
    // wait for each other's every allocation.
    mallopt(M_ARENA_MAX, options.jobs);
#endif
    try {
        AI_AddBuiltins();
        if (strategy && StrategyLoads(*strategy))
            options = std::move(*strategy);
        korvaxproject::RegisterVocabularies(options.vocabulary);
    } catch (const korvaxproject::VocabularyFileError &e) {
        PrintUsageError(std::string("vocabulary file ") + e.what());
        return kExitUsage;
    } catch (const std::bad_alloc &) {
        PrintMessage("out of memory");
        return kExitUsage;
    }
    Job job{&options, kExitCorrect};
    RunWithLargeStack(RunJob, &job);
    const int status = job.status;
    if (options.fullTeardown)
        AI_DeleteAll();
    return status;
}
