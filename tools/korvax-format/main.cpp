// SPDX-License-Identifier: MIT
// korvax-format: lays scripts out in the one style, every token kept as
// written.
//
// Exit status: 0 done (with --check: nothing would change); 1 with --check,
// some file would change; 2 a usage error, a file that cannot be read or
// written, or a script that does not parse (left as it is, its error
// reported as korvax-check reports it).
#include "outputfile.h"
#include "unifieddiff.h"

#include "korvax/korvax.h"
#include "korvax/project/projectfile.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#ifndef KORVAX_FORMAT_VERSION
// Formats script files one after another and sums the outcome up in an exit status. main parses
// the options and calls FormatOne for each file, which reads the text, finds the project that sets
// the style, has FormatScript lay the text out, and then prints, lists, diffs or rewrites. Bad
// options and project files that cannot be used travel as UsageError; read, write and parse
// failures are reported where they occur. A script that does not parse is analysed once more, just
// to obtain its error message.
#define KORVAX_FORMAT_VERSION "1.0.2"
#endif

namespace {

namespace fs = std::filesystem;
using korvax::service::FormatResult;
using korvax::service::FormatStyle;

// The values rise with severity, and main relies on that: it keeps the highest status of all
// files.
constexpr int kExitDone = 0;
constexpr int kExitWouldChange = 1;
constexpr int kExitFailed = 2;

const char *const kProgram = "korvax-format";
const char *const kStdin = "-";

// ParseCommandLine rejects the combinations that make no sense, so FormatOne may assume that
// inPlace comes without check, diff or standard input, and that "-" occurs at most once in files.
struct Options {
    std::vector<std::string> files;
    bool inPlace = false;
    bool check = false;
    bool diff = false;
    bool verbose = false;
    // Unset means the whole file; otherwise first and last line, both from 1 and in order.
    std::optional<std::pair<int, int>> lines;
    std::optional<std::string> project;
    // The default also tells FormatOne that standard input was given no name.
    std::string stdinName = "<stdin>";
};

// Carries a message up to main. Thrown while the options are parsed it ends the program; thrown
// while a file is being formatted it ends only that file.
class UsageError : public std::exception {
public:
    explicit UsageError(std::string text) : m_text(std::move(text)) {}
    const char *what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
};

void Message(const std::string &text)
{
    std::fputs((text + "\n").c_str(), stderr);
    std::fflush(stderr);
}

// A line number from 1.
std::optional<int> LineNumber(const std::string &text)
{
    // Nine digits at most keep std::stoi within a 32-bit int: 999999999 still fits. Signs and
    // spaces are refused by the digit test, 0 by the test below.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int n = std::stoi(text);
    return n >= 1 ? std::optional<int>(n) : std::nullopt;
}

std::pair<int, int> ParseRange(const std::string &text)
{
    // The text is split at the first colon, so in "3:4:5" the second part is "4:5", which is no
    // number. "3:" and ":4" fail on their empty part, while "5:5" is a valid range of one line.
    const std::size_t colon = text.find(':');
    const auto first = colon == std::string::npos ? std::nullopt : LineNumber(text.substr(0, colon));
    const auto last = colon == std::string::npos ? std::nullopt : LineNumber(text.substr(colon + 1));
    if (!first || !last || *last < *first)
        throw UsageError("--range: '" + text + "' is not FIRST:LAST, two line numbers from 1, FIRST <= LAST");
    return {*first, *last};
}

const char *const kDescription =
    "Lays out each FILE in the one style of the scripts: a rule's conditions and\n"
    "actions one level in, '=>' and the closing parenthesis under the '(' of the\n"
    "rule, one space between arguments, at most one blank line between forms. Every\n"
    "comment, string, symbol and number stays byte for byte as written, and so do the\n"
    "line ends' convention and the final newline. The formatted text is written to\n"
    "standard output, unless -i, --check or --diff says otherwise; FILE - is standard\n"
    "input. The indentation and the blank lines kept come from the \"format\" object of\n"
    "the korvax.json in the file's folder or the nearest folder above it.\n";

const char *const kFooter =
    "Exit status: 0 done (with --check: nothing would change); 1 with --check, a file\n"
    "would change; 2 a usage error, a file that cannot be read or written, or a script\n"
    "that does not parse (it is left as it is, and its error is reported as\n"
    "korvax-check reports it).";

// Parses the command line; a usage error throws, --help and --version exit.
Options ParseCommandLine(int argc, char **argv, int &exitNow)
{
    Options o;
    std::string range;
    std::string project;
    std::string stdinName;
    CLI::App app(kDescription, kProgram);
    app.footer(kFooter);
    // The version option makes parse throw CallForVersion, caught below as --help's CallForHelp
    // is.
    app.set_version_flag("--version", std::string(kProgram) + " " + KORVAX_FORMAT_VERSION,
                         "Print the version and exit");
    app.add_option("FILE", o.files, "A script to format; - reads standard input")
        ->type_name("")
        ->required();
    app.add_flag("-i,--in-place", o.inPlace,
                 "Rewrite each FILE that would change, through a temporary\n"
                 "file renamed over it (its mode kept)");
    app.add_flag("--check", o.check,
                 "Write nothing; list the files that would change and exit 1\n"
                 "if any");
    app.add_flag("--diff", o.diff, "Write a unified diff of each change instead of the text\n"
                 "(with --check, instead of the list)");
    auto *rangeOption =
        app.add_option("--range", range,
                       "Format only the commands that touch the lines FIRST to\n"
                       "LAST")
            ->type_name("FIRST:LAST");
    auto *projectOption = app.add_option("--project", project,
                                         "Take the style from this project file, not the one found")
                              ->type_name("PATH");
    auto *stdinOption = app.add_option("--stdin-filename", stdinName,
                                       "With FILE -: the name standard input goes by in messages,\n"
                                       "and where its project file is looked for")
                            ->type_name("NAME");
    app.add_flag("-v,--verbose", o.verbose,
                 "Say on standard error which files changed, and the line\n"
                 "end kept in a file that mixes LF and CR LF");
    // The two special cases must be caught before ParseError, which is their base class in CLI11;
    // otherwise --help and --version would end as usage errors.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &) {
        std::cout << app.help();
        exitNow = kExitDone;
        return o;
    } catch (const CLI::CallForVersion &) {
        std::cout << app.version() << '\n';
        exitNow = kExitDone;
        return o;
    } catch (const CLI::ParseError &e) {
        throw UsageError(e.what());
    }
    // count() tells an option that was given from one left out, so an empty --range reaches
    // ParseRange and is refused instead of being ignored.
    if (rangeOption->count())
        o.lines = ParseRange(range);
    if (projectOption->count())
        o.project = project;
    // Standard input is used up by the first read, so a second "-" would have nothing left to
    // format.
    const auto stdinCount = std::count(o.files.begin(), o.files.end(), kStdin);
    if (stdinCount > 1)
        throw UsageError("FILE: standard input (-) can be read once only");
    if (o.inPlace && (o.check || o.diff))
        throw UsageError("-i rewrites the files: it goes with neither --check nor --diff");
    if (o.inPlace && stdinCount > 0)
        throw UsageError("-i: standard input (-) has no file to rewrite");
    if (stdinOption->count()) {
        if (stdinCount == 0)
            throw UsageError("--stdin-filename needs FILE -");
        if (stdinName.empty())
            throw UsageError("--stdin-filename: the name is empty");
        o.stdinName = stdinName;
    }
    // Negative tells main to go on; 0 or more is the status to exit with at once.
    exitNow = -1;
    return o;
}

// The project file that covers the file: the given one, or korvax.json in
// the file's folder or the nearest one above it.
korvax::service::Project ProjectFor(const Options &o, const std::string &file)
{
    // A project file given by --project is loaded anew for each file formatted. Its error becomes
    // a UsageError, so main reports it and goes on to the next file.
    try {
        if (o.project)
            return korvaxproject::LoadProjectFile(*o.project);
    } catch (const korvaxproject::ProjectFileError &e) {
        throw UsageError(e.what());
    }
    // Passes a load error back as text in why, with no project as the result, instead of letting
    // the exception pass through FindProject.
    const korvax::service::ProjectLoader loader = [](const std::string &path, std::string &why)
        -> std::optional<korvax::service::Project> {
        try {
            return korvaxproject::LoadProjectFile(path);
        } catch (const korvaxproject::ProjectFileError &e) {
            why = e.what();
            return std::nullopt;
        }
    };
    std::error_code status;
    std::string error;
    // The path is made absolute first so that the folders above a relative name can be searched as
    // well.
    const korvax::service::Project project =
        korvax::service::FindProject(fs::absolute(file, status).string(), {}, loader, error);
    if (!error.empty())
        throw UsageError(error);
    return project;
}

bool ReadFile(const std::string &file, std::string &text, std::string &error)
{
    std::error_code status;
    // Tested first because on POSIX systems a folder can often be opened for reading and fails
    // only at the read, with a less clear message.
    if (fs::is_directory(file, status)) {
        error = "is a folder";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return false;
    }
    // Replaces whatever text held. The stream is binary, so the line ends arrive as they are in
    // the file.
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

// What FindSyntaxError needs and what it finds, passed through the single void pointer that
// RunWithStack hands on. The pointers refer to the caller's variables, which must outlive the run;
// message stays empty when no fitting error turns up.
struct ErrorSearch {
    const std::string *name;
    const std::string *text;
    const std::vector<std::string> *prefixes;
    std::string message;
};

// The analysis of the file alone, every error listed; its first scan or
// syntax error in the file is the one the formatter stopped at.
void FindSyntaxError(void *arg)
{
    auto *search = static_cast<ErrorSearch *>(arg);
    AI_AnalysisRequest request;
    request.file = *search->name;
    // The text already read is handed over under the file's name, so the error is looked for in
    // the same bytes the formatter saw, standard input included.
    request.sourceTexts.emplace_back(*search->name, *search->text);
    request.allErrors = true;
    request.seed = 1;
    // The script's typed operands are read as the formatter read them; the
    // search looks at scan and syntax errors only, so their types do not
    // matter.
    request.languageOptions.emplace();
    for (const std::string &word : *search->prefixes)
        request.languageOptions->operandPrefixes.push_back({word, 0});
    // The request is moved from here and must not be used afterwards.
    AI_CAnalysisRun run(std::move(request));
    for (const AI_Diagnostic &d : run.Run().diagnostics) {
        // Diagnostics of other kinds are passed over, as are those for other files; the first
        // match ends the search.
        if (d.file == *search->name && (d.code == AI_dcInvalidCharacter || d.code == AI_dcSyntaxError)) {
            search->message = d.analyzerMessage;
            return;
        }
    }
}

// The message for a script that does not parse, as korvax-check gives it.
std::string ParseErrorMessage(const std::string &name, const std::string &text,
                              const std::vector<std::string> &prefixes, std::size_t offset)
{
    ErrorSearch search{&name, &text, &prefixes, {}};
    // Deep nesting goes as deep in the parser's clean-up.
    korvax::RunWithStack(korvax::kDeepStackBytes, FindSyntaxError, &search);
    if (!search.message.empty())
        return search.message;
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
    return name + "(" + std::to_string(line) + "): the text does not follow the grammar here; left as it is.";
}

// The flush is part of the test, since a write can succeed into the buffer and fail only when the
// buffer is sent on.
bool WriteAll(std::FILE *stream, const std::string &text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

// Replaces the file's content through OutputFile: Open, write to Stream, then Commit, or Abandon
// when the write falls short. Reports its own errors, so the caller needs only the result.
bool Rewrite(const std::string &file, const std::string &text)
{
    korvaxcheck::OutputFile output;
    std::string error;
    if (!output.Open(file, error)) {
        Message(std::string(kProgram) + ": can't write '" + file + "': " + error);
        return false;
    }
    if (std::fwrite(text.data(), 1, text.size(), output.Stream()) != text.size()) {
        // errno is saved before Abandon and the building of the message, either of which may
        // change it.
        const std::string what = std::strerror(errno);
        Message(std::string(kProgram) + ": error writing '" + file + "': " + what + "; " + output.Abandon());
        return false;
    }
    if (!output.Commit(error)) {
        Message(std::string(kProgram) + ": error writing '" + file + "': " + error);
        return false;
    }
    return true;
}

// Formats one file as the options ask; its exit status.
int FormatOne(const Options &o, const std::string &file)
{
    // Only the exact name "-" is standard input. From here on name is used for messages and the
    // project search, while file is what gets read and rewritten.
    const bool fromStdin = file == kStdin;
    const std::string &name = fromStdin ? o.stdinName : file;
    std::string text;
    std::string error;
    if (fromStdin) {
        char buffer[1 << 16];
        // Reads blocks of 64 KiB until fread returns 0, so the input may have any length and may
        // contain zero bytes.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
            text.append(buffer, n);
    } else if (!ReadFile(file, text, error)) {
        Message(std::string(kProgram) + ": can't read '" + file + "': " + error);
        return kExitFailed;
    }
    korvax::service::FormatRequest request;
    // Standard input without a name of its own is looked up from the
    // current folder.
    const korvax::service::Project project =
        ProjectFor(o, fromStdin && o.stdinName == "<stdin>" ? kStdin : name);
    // The style and the operand prefixes both come from the project; the prefixes are needed again
    // if the parse fails, so that the analysis reads operands the same way.
    request.style = project.format;
    request.operandPrefixes = korvax::service::OperandPrefixes(project);
    request.lines = o.lines;
    const FormatResult result = korvax::service::FormatScript(text, request);
    // Leaves before anything is written, so in every mode a script that does not parse produces
    // only a message.
    if (!result.parsed) {
        Message(ParseErrorMessage(name, text, request.operandPrefixes, result.errorOffset));
        return kExitFailed;
    }
    // A plain comparison of bytes decides what counts as changed: a difference in a line end alone
    // is enough.
    const bool changed = result.text != text;
    if (o.verbose) {
        if (result.mixedLineEnds)
            Message(name + ": mixed LF and CR LF line ends; " + (result.crlf ? "CR LF" : "LF") +
                    ", the majority, is written");
        Message(name + (changed ? ": formatted" : ": already formatted"));
    }
    // Neither mode rewrites the file. With both options the diff takes the place of the name in
    // the list.
    if (o.check || o.diff) {
        if (o.diff && changed &&
            !WriteAll(stdout, korvaxformat::UnifiedDiff(text, result.text, name, name + " (formatted)"))) {
            Message(std::string(kProgram) + ": error writing standard output");
            return kExitFailed;
        }
        if (o.check && changed && !o.diff && !WriteAll(stdout, name + "\n")) {
            Message(std::string(kProgram) + ": error writing standard output");
            return kExitFailed;
        }
        // A change alters the status only with --check; --diff alone ends with 0 even when it
        // printed one.
        return o.check && changed ? kExitWouldChange : kExitDone;
    }
    // The condition groups as (!changed || Rewrite(...)), so a file already in style is not
    // touched and counts as done.
    if (o.inPlace)
        return !changed || Rewrite(file, result.text) ? kExitDone : kExitFailed;
    // Written even when nothing changed, since the output is the formatted text itself; several
    // files follow one another with nothing between them.
    if (!WriteAll(stdout, result.text)) {
        Message(std::string(kProgram) + ": error writing standard output");
        return kExitFailed;
    }
    return kExitDone;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    try {
        int exitNow = -1;
        options = ParseCommandLine(argc, argv, exitNow);
        // --help and --version have only filled std::cout so far; the flush shows whether the text
        // could be written, and a failure turns the status into 2.
        if (exitNow >= 0) {
            std::cout.flush();
            return std::cout.good() ? exitNow : kExitFailed;
        }
    } catch (const UsageError &e) {
        // Mistakes in the options get a second line that points to --help; the handler in the loop
        // below leaves it out.
        Message(std::string(kProgram) + ": " + e.what());
        Message(std::string("Run '") + kProgram + " --help' for the options.");
        return kExitFailed;
    }
    // Called once, before the first file is formatted, and not at all when the options end the run
    // early.
    AI_AddBuiltins();
    int status = kExitDone;
    for (const std::string &file : options.files) {
        try {
            // A later success cannot hide an earlier result: statuses 0, 1, 0 give 1, and a 2
            // stays to the end.
            status = std::max(status, FormatOne(options, file));
        } catch (const UsageError &e) {
            Message(std::string(kProgram) + ": " + e.what());
            status = kExitFailed;
        } catch (const std::bad_alloc &) {
            // One file too large for memory does not stop the others: the loop goes on with the
            // next.
            Message(std::string(kProgram) + ": out of memory");
            status = kExitFailed;
        }
    }
    return status;
}
