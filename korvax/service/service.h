// SPDX-License-Identifier: MIT
#ifndef KORVAX_SERVICE_SERVICE_H
#define KORVAX_SERVICE_SERVICE_H

// The language service: what an editor asks about the scripts it has open.
//
// It holds the open documents (overlaid on the disk), finds the strategy a
// document belongs to, analyses that strategy on one worker thread (a newer
// edit supersedes an older request) and answers completion, hover,
// signature help, definition, references, document symbols, folding ranges,
// semantic tokens and quick fixes at any position. Plain C++ types only; a
// protocol or an editor is a thin layer over it.
//
// Positions are 0-based lines and byte columns into the document's text as
// the service holds it; lines end at "\n", "\r\n" or a lone "\r".
//
// Threads: every member of AI_CLanguageService may be called from any one
// thread at a time (the front end's); the diagnostics callback is called on
// the worker. The service owns its documents, its worker and every result.

#include "korvax/base/export.h"
#include "korvax/lexical/lexical.h"
#include "korvax/symbols/gamesettings.h"
#include "korvax/symbols/symbols.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvax::service {

// A line from 0 and a byte column from 0, in the view's numbering of lines.
using Position = lexical::Position;

struct Range {
    Position start;
    Position end;
    friend bool operator==(const Range &, const Range &) = default;
};

struct Location {
    std::string file;
    Range range;
    friend bool operator==(const Location &, const Location &) = default;
};

enum class Severity { error = 1, warning = 2, information = 3, hint = 4 };

// One positioned finding of an analysis.
struct Diagnostic {
    struct Related {
        Location location;
        std::string message;
    };
    std::string file;
    Range range;
    Severity severity = Severity::error;
    // The analyzer's stable code ("K007", AI_DiagnosticCodeText), or the
    // service's own name for what keeps an analysis from running at all:
    // "projectFile", "builtinConstant", "analysisFailed", "vocabularyFile".
    std::string code;
    std::string message; // the analyzer's message, "file(line): " left out
    std::vector<Related> related;
    std::vector<std::string> suggestions; // names that could stand at range
};

// Whether the diagnostic is one of the service's own (its code is no
// analyzer code): it keeps the whole strategy from being analysed, and it
// stands in a file that may be no script (a project or vocabulary file).
KORVAX_API bool IsStrategyDiagnostic(const Diagnostic &diagnostic);

// The layout the formatter writes (a project file's "format" object).
struct FormatStyle {
    int indent = 0;     // spaces per level; 0: one tab per level
    int blankLines = 1; // blank lines kept between two forms at most
    friend bool operator==(const FormatStyle &, const FormatStyle &) = default;
};

// A vocabulary file as a front end read it: what it adds to the built-in
// vocabulary, and where in the file an entry the symbol table refuses
// stands (0-based).
struct VocabularyFile {
    std::string path;
    AI_VocabularyAddition addition;
    std::function<Position(const AI_VocabularyError &)> locate;
};

// What the strategy of a document is analysed with: a project file's
// content, or the defaults for a file analysed alone.
struct Project {
    std::string file;     // the project file's path; empty when there is none
    std::string topLevel; // the strategy's top-level file; empty: the document itself
    std::vector<std::string> extraFiles;
    std::vector<std::pair<std::string, int>> constants;
    AI_GameSettings settings = AI_gsSettings;
    bool expand = true;
    // Vocabulary files as named (relative to the project file), and as read;
    // every analysis registers the files read, in order, and removes them
    // after.
    std::vector<std::string> vocabularyFiles;
    std::vector<VocabularyFile> vocabulary;
    FormatStyle format;
};

// Reads a project file; returns nothing and sets error when it cannot. The
// service knows the file's name (kProjectFileName) and where to look; the
// front end knows its format.
using ProjectLoader =
    std::function<std::optional<Project>(const std::string &path, std::string &error)>;
inline constexpr const char *kProjectFileName = "korvax.json";

// The project a script is analysed with: the nearest project file in its
// folder or a folder above, read by loader, with its paths resolved against
// that folder and made normal; defaults when there is none. A project file
// that cannot be read gives defaults with file set to it, and error says
// why ("no reader for project files" without a loader).
KORVAX_API Project FindProject(const std::string &script, const Project &defaults,
                               const ProjectLoader &loader, std::string &error);

// One text change: the range replaced by text; no range replaces the whole.
struct TextEdit {
    std::optional<Range> range;
    std::string text;
};

enum class CompletionKind { keyword, fact, action, parameter, constant, define, directive, file, operation };

struct CompletionItem {
    std::string label;
    CompletionKind kind = CompletionKind::keyword;
    std::string detail;        // a signature, a kind, a value
    std::string documentation; // longer text, may be empty
    friend bool operator==(const CompletionItem &, const CompletionItem &) = default;
};

struct Hover {
    std::string text; // plain text, lines separated by "\n"
    Range range;      // the word the text is about
};

struct SignatureHelp {
    std::string label;                           // "(food-amount AI_ptRelOp AI_ptValue)"
    std::vector<std::pair<int, int>> parameters; // byte offsets of each parameter in label
    std::vector<std::string> parameterDocs;
    int activeParameter = 0;
    std::string documentation;
};

enum class SymbolKind { rule, constant, load, block };

struct DocumentSymbol {
    std::string name;
    std::string detail;
    SymbolKind kind = SymbolKind::rule;
    Range range;          // the whole command
    Range selectionRange; // its name
    std::vector<DocumentSymbol> children;
};

struct FoldingRange {
    int startLine = 0;
    int endLine = 0;
    friend bool operator==(const FoldingRange &, const FoldingRange &) = default;
};

// ORDER SEMANTICKINDS: korvax-lsp's legend (kTokenLegend) has one entry per
// kind, in this order; comment stays last.
enum class SemanticKind { fact, action, parameter, define, constant, unknown, keyword, directive, operation, string, number, comment };

struct SemanticToken {
    int line = 0;
    int column = 0;
    int length = 0; // bytes, never across a line end
    SemanticKind kind = SemanticKind::unknown;
    friend bool operator==(const SemanticToken &, const SemanticToken &) = default;
};

// One entry of the vocabulary reference: a built-in name or keyword and the
// text its hover shows.
struct ReferenceEntry {
    std::string name;
    CompletionKind kind = CompletionKind::keyword; // keyword, directive, fact, action, define, parameter
    std::string detail; // a signature or the kind, one line
    std::string text;   // the hover text
    std::string origin; // the vocabulary file of an added name; empty for a built-in one
};

struct QuickFix {
    std::string title;
    Diagnostic diagnostic; // the one it mends
    std::string file;
    Range range;
    std::string newText;
};

struct ServiceOptions {
    // How long an analysis waits for further edits before it starts.
    int debounceMilliseconds = 200;
    // Game settings, expansion switch, extra files and constants for
    // documents that no project file covers.
    Project defaults;
    ProjectLoader loadProject;
    // Called on the worker after every analysis whose result is current,
    // with every file the result has an opinion on: each file the analysis
    // read or an earlier one reported on, and its diagnostics (empty when
    // clean). version is the document's version the analysis saw, -1 for
    // a file that is not open.
    std::function<void(const std::string &file, int version,
                       const std::vector<Diagnostic> &diagnostics)>
        publish;
};

// ---------------------------------------------------------------------------
// Formatting (formatting.cpp)
// ---------------------------------------------------------------------------

// What to format and what to follow through it.
struct FormatRequest {
    FormatStyle style;
    // 1-based lines, both included: only the commands that touch them are
    // formatted, the rest of the text stays as it is. None: the whole text.
    std::optional<std::pair<int, int>> lines;
    // Byte offsets into the text (a caret, a selection's ends) to find
    // again in the result, each on its token.
    std::vector<std::size_t> positions;
    // The prefix words of typed operands the script is read with (its
    // vocabulary files' language options, OperandPrefixes): a word of them
    // with a colon right after it, then an integer or a symbol, is one
    // argument, written "g: 5". None: the built-in language.
    std::vector<std::string> operandPrefixes;
};

// The prefix words of typed operands that the project's vocabulary files
// declare, in their order, each once.
KORVAX_API std::vector<std::string> OperandPrefixes(const Project &project);

struct FormatResult {
    // False when the text does not parse: then nothing was formatted, text
    // is empty and errorOffset is where it stops parsing.
    bool parsed = false;
    std::size_t errorOffset = 0;
    std::string text;
    // The positions of the request, in the same order, in text.
    std::vector<std::size_t> positions;
    bool crlf = false;          // the line end the formatter wrote
    bool mixedLineEnds = false; // the text had both LF and CR LF; crlf is the majority
};

// Lays a script out in the one style: every token kept as written (strings,
// comments, numbers, symbols byte for byte), only the blanks and line ends
// between them changed, so that the formatted text means the same. Text
// from a byte 0x1A on, which no analysis reads, is kept as it is.
KORVAX_API FormatResult FormatScript(std::string_view text, const FormatRequest &request);

// The smallest single edit that turns before into after: the byte range of
// before it replaces and the text that replaces it.
struct ByteEdit {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string text;
};
KORVAX_API ByteEdit SmallestEdit(std::string_view before, std::string_view after);

class ServiceState;
struct DocumentView;

// An open document as it stood when taken, with its strategy's analysis of
// that moment: what is read from it is the same however often it is read,
// whatever edits and analyses follow, so that a large answer can be
// measured in one pass and written in another. Valid while its service is.
class KORVAX_API DocumentSnapshot {
public:
    // The top-level symbols one at a time, each with its children; none
    // of them kept.
    void EachSymbol(const std::function<void(const DocumentSymbol &)> &each) const;
    // The semantic tokens one at a time, none of them kept.
    void EachSemanticToken(const std::function<void(const SemanticToken &)> &each) const;

private:
    friend class AI_CLanguageService;
    explicit DocumentSnapshot(std::shared_ptr<const DocumentView> view) : m_view(std::move(view)) {}
    std::shared_ptr<const DocumentView> m_view;
};

class KORVAX_API AI_CLanguageService {
public:
    // Takes its own copy of the vocabulary registered now: the built-in one
    // (AI_AddBuiltins), which it registers itself when the process has none
    // yet (AI_EnsureVocabulary).
    explicit AI_CLanguageService(ServiceOptions options);
    AI_CLanguageService(const AI_CLanguageService &) = delete;
    AI_CLanguageService &operator=(const AI_CLanguageService &) = delete;
    // Stops the worker after the analysis it runs, if any.
    ~AI_CLanguageService();

    // Documents, by path (made absolute and lexically normal). An open
    // document's text is what every analysis reads for that file.
    void Open(const std::string &path, std::string text, int version);
    // Applies the edits in order; false (and nothing changed) when a range
    // lies outside the text or the document is not open.
    bool Change(const std::string &path, const std::vector<TextEdit> &edits, int version);
    void Close(const std::string &path);
    // The document's text, if open.
    std::optional<std::string> Text(const std::string &path) const;
    // The same without a copy: the text stays as it is for as long as the
    // pointer is held, whatever edits follow; null when not open.
    std::shared_ptr<const std::string> TextRef(const std::string &path) const;
    // Schedules the analysis of the document's strategy (Open and Change do
    // so themselves; a save or a configuration change asks for it here).
    void Reanalyze(const std::string &path);
    void SetDefaults(const Project &defaults);

    // The strategy the document belongs to: its project and top-level file.
    Project ProjectOf(const std::string &path) const;

    // Waits until no analysis is pending or running (for tests and tools).
    void WaitIdle();
    // The same for at most limit, giving up as soon as stop (asked every
    // few milliseconds) says so; true when no analysis is left.
    bool WaitIdle(std::chrono::milliseconds limit, const std::function<bool()> &stop);

    std::vector<CompletionItem> Complete(const std::string &path, Position at) const;
    std::optional<Hover> HoverAt(const std::string &path, Position at) const;
    std::optional<SignatureHelp> SignatureAt(const std::string &path, Position at) const;
    std::vector<Location> Definition(const std::string &path, Position at) const;
    std::vector<Location> References(const std::string &path, Position at,
                                     bool includeDeclaration) const;
    std::vector<DocumentSymbol> Symbols(const std::string &path) const;
    // Every open document and every file that the latest analysis of an
    // open document's strategy read (its project's, or the one it heads),
    // each once, open documents first.
    std::vector<std::string> StrategyFiles() const;
    // The symbols of a file: the open document's, else those of its text
    // on disk (nothing when it is no regular file).
    std::vector<DocumentSymbol> FileSymbols(const std::string &path) const;
    std::vector<FoldingRange> Folding(const std::string &path) const;
    // The lines of the document that its conditional blocks leave out under
    // its project's game settings, each a range of whole lines (to the start
    // of the line after), in text order; the directives' own lines stay.
    // Only defines are decided: a block over any other name is left alone.
    std::vector<Range> InactiveBranches(const std::string &path) const;
    // A prefix word of typed operands that the project declares is one
    // keyword token with the colon right after it.
    std::vector<SemanticToken> SemanticTokens(const std::string &path) const;
    // The document as it stands, for a large answer written out as it is
    // read; none when it is not open.
    std::optional<DocumentSnapshot> Snapshot(const std::string &path) const;
    std::vector<QuickFix> QuickFixes(const std::string &path, Range range) const;
    // Every keyword, directive, fact, action, define and parameter symbol
    // with the text hover shows for it under the settings, keywords first,
    // then each class by name.
    std::vector<ReferenceEntry> Reference(const AI_GameSettings &settings) const;
    // The same with the names the vocabulary files of the document's
    // strategy add (as its latest analysis registered them) among them.
    std::vector<ReferenceEntry> Reference(const AI_GameSettings &settings, const std::string &path) const;
    // The latest diagnostics reported for the file.
    std::vector<Diagnostic> Diagnostics(const std::string &path) const;

    // The form of a path under which documents are held: absolute, normal,
    // with the system's separators.
    static std::string NormalPath(const std::string &path);

private:
    std::unique_ptr<ServiceState> m_state;
};

} // namespace korvax::service

#endif
