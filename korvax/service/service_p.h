#ifndef KORVAX_SERVICE_SERVICE_P_H
#define KORVAX_SERVICE_SERVICE_P_H

// The service's own parts, shared between its feature files; not part of
// the library's interface.

#include "korvax/service/service.h"
#include "korvax/symbols/symbols.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvax::service {

using SharedText = std::shared_ptr<const std::string>;

// The lexical model's parts the features use.
using lexical::Block;
using lexical::ContentEnd;
using lexical::Defconst;
using lexical::LineCursor;
using lexical::LineIndex;
using lexical::StringValue;
using lexical::Tok;
using lexical::Token;
using lexical::Tokenize;
using lexical::TokenScanner;

// ---------------------------------------------------------------------------
// Text index (textindex.cpp): what an open document keeps of its text
// ---------------------------------------------------------------------------

// Kept for every open document while its text is current, so it holds only
// what is small beside the text: the line starts, where each top-level
// piece begins, the blocks and the defconsts. A piece begins at a
// top-level '(' or '#' and runs to the next; the forms inside one never
// reach into another, so whatever a position needs is found by reading the
// pieces around it again (Outline). An unclosed form holds everything after
// it, as the analyzer reads it.
class TextIndex {
public:
    using Piece = lexical::Piece;

    explicit TextIndex(SharedText text);
    TextIndex(const TextIndex &) = delete;
    TextIndex &operator=(const TextIndex &) = delete;

    const std::string &Source() const { return *m_text; }
    const SharedText &Text() const { return m_text; }
    const LineIndex &Lines() const { return m_lines; }
    const std::vector<Piece> &Pieces() const { return m_structure.pieces; }
    const std::vector<Block> &Blocks() const { return m_structure.blocks; }
    const std::vector<Defconst> &Defconsts() const { return m_structure.defconsts; }

    // Where the piece ends: the next one's start, or the text's end.
    std::size_t PieceEnd(std::size_t piece) const;
    Range RangeOf(std::size_t begin, std::size_t end) const;
    Range TokenRange(const Token &token) const { return RangeOf(token.offset, token.End()); }

private:
    SharedText m_text;
    LineIndex m_lines;
    lexical::Structure m_structure;
};

// ---------------------------------------------------------------------------
// Outline (outline.cpp): the forms of a stretch of one text
// ---------------------------------------------------------------------------

enum class FormRole : std::uint8_t { command, condition, action, other };

struct Form {
    int open;       // token index of '('
    int close;      // token index of ')', -1 when unclosed
    int parent;     // form index, -1 at the top
    int arrow;      // a defrule's '=>' token, -1 when none
    // Its atoms' token indices (a nested form by its '('): Outline::Items.
    std::uint32_t firstItem;
    std::uint32_t itemCount;
    FormRole role;
};

// The tokens and forms of whole pieces of a text, read for one request and
// dropped after it: a form's items are a slice of one array, and the form a
// parenthesis belongs to is found by searching the forms, which are in the
// order of their '('. Offsets are the text's.
class Outline {
public:
    // The whole text.
    explicit Outline(SharedText text);
    // The pieces [firstPiece, lastPiece] of the index (the text before the
    // first piece too when firstPiece is 0).
    Outline(std::shared_ptr<const TextIndex> index, std::size_t firstPiece, std::size_t lastPiece);
    // The piece that holds the offset and the one before it: all that a
    // feature at the offset reads.
    static std::shared_ptr<const Outline> Around(std::shared_ptr<const TextIndex> index,
                                                 std::size_t offset);
    Outline(const Outline &) = delete;
    Outline &operator=(const Outline &) = delete;

    const std::string &Source() const { return m_index->Source(); }
    const std::vector<Token> &Tokens() const { return m_tokens; }
    const std::vector<Form> &Forms() const { return m_forms; }
    const LineIndex &Lines() const { return m_index->Lines(); }
    std::span<const int> Items(const Form &form) const
    {
        return std::span<const int>(m_items).subspan(form.firstItem, form.itemCount);
    }

    std::string_view TextOf(int token) const { return m_tokens[token].Text(Source()); }
    Range RangeOf(std::size_t begin, std::size_t end) const { return m_index->RangeOf(begin, end); }
    Range TokenRange(int token) const { return m_index->TokenRange(m_tokens[token]); }
    // The form a '(' token opens; -1 for any other token.
    int FormOpenedBy(int token) const;
    // The innermost form whose parentheses hold the offset (between '('
    // and ')', or to the end of an unclosed form); -1 at the top.
    int FormAt(std::size_t offset) const;
    // The token that holds the offset or ends at it (a word being typed);
    // -1 when there is none.
    int TokenAt(std::size_t offset) const;
    // The last token that starts before the offset; -1 when none.
    int TokenBefore(std::size_t offset) const;
    // The head symbol of a form (the token after '('), -1 when missing.
    int Head(int form) const;

private:
    void Read(std::size_t begin, std::size_t end);

    std::shared_ptr<const TextIndex> m_index;
    std::vector<Token> m_tokens;
    std::vector<Form> m_forms;
    std::vector<int> m_items;
};

// The path a name written in a load of the file stands for: the file's
// directory, the name, the file's extension (as the parser builds it).
std::string LoadTarget(const std::string &file, const std::string &name);

// ---------------------------------------------------------------------------
// Vocabulary (vocabulary.cpp): a copy of the built-in tables and the texts
// written from them
// ---------------------------------------------------------------------------

enum class SymbolClass { none, define, fact, action, parameter };

struct Word {
    unsigned int id = 0;
    std::string name;
    SymbolClass cls = SymbolClass::none;
    std::vector<int> params; // facts and actions
    // For a name a vocabulary file added: the file, its description and,
    // for a parameter symbol, the value it stands for (0: none given).
    std::string origin;
    std::string description;
    int value = 0;
};

// A parameter type as the tables held it when the copy was taken.
struct TypeRecord {
    int code = 0;
    std::string name;
    AI_ParamTypeInfo::IdRange symbols[2] = {};
    AI_ParamTypeInfo::IntRange integers = {};
    bool string = false;
    std::vector<unsigned int> members; // a set type's symbols, sorted
    std::string origin;                // for a type a vocabulary file added
    std::string description;
};

class Vocabulary {
public:
    // Reads the process-wide tables; the caller holds the StateLock.
    Vocabulary();
    const Word *Find(std::string_view name) const;
    const Word *ById(unsigned int id) const;
    const std::vector<const Word *> &OfClass(SymbolClass cls) const;
    // The type of a code; null when the tables had none.
    const TypeRecord *Type(int code) const;

    // The comparison operators written as signs, and the symbols they name.
    struct RelOpSign {
        std::string_view sign, name;
    };
    static std::span<const RelOpSign> RelOpSigns();
    // A type code's name for people: "relop", "value", "strategic-number".
    std::string ParameterName(int code) const;
    // "(food-amount relop value)".
    std::string Signature(const Word &function) const;
    // What a type code accepts: "player: Player wildcards, ..., or an
    // integer from 1 to 8".
    std::string TypeText(int code) const;
    // Whether a parameter symbol or an integer fits the type.
    bool Accepts(int code, const Word &parameter) const;
    bool AcceptsValue(int code, int value) const;
    // The hover text of a name; an added name's says so after its first
    // line.
    std::string Describe(const Word &word, const AI_GameSettings &settings) const;

private:
    std::string DescribeBuiltin(const Word &word, const AI_GameSettings &settings) const;

    std::vector<Word> m_words;
    std::vector<TypeRecord> m_types; // by code, from 1
    std::unordered_map<std::string_view, const Word *> m_byName;
    std::map<unsigned int, const Word *> m_byId;
    std::map<SymbolClass, std::vector<const Word *>> m_byClass;
};

// ---------------------------------------------------------------------------
// Analysis (analysis.cpp)
// ---------------------------------------------------------------------------

// Native path -> the open text that stands in for the file.
using Overlay = std::map<std::string, SharedText>;

struct AnalysisInput {
    std::string topLevel;
    Project project;
    Overlay overlay;
};

struct ConstantFacts {
    std::vector<int> values;          // as the strategy received them
    std::vector<Location> definitions; // each defconst of the name
};

struct AnalysisResult {
    std::vector<Diagnostic> diagnostics;
    std::vector<std::string> files; // every file the analysis read
    std::map<std::string, ConstantFacts> constants;
    // The vocabulary with the project's files added; null when it has none.
    std::shared_ptr<const Vocabulary> vocabulary;
};

// An analysis stops after this many errors: a file that is no script at all
// would give one for nearly every byte.
inline constexpr std::size_t kMaxDiagnostics = 1000;

// One analysis of the strategy, every error as a diagnostic. Holds the
// StateLock for the time it uses the process-wide tables; registers
// the project's vocabulary files for that time (a refused one is a
// diagnostic on it, and left out).
AnalysisResult Analyze(const AnalysisInput &input);

// The text of a file as an analysis reads it: the overlay's, else the disk's;
// empty when it cannot be read.
SharedText ReadSource(const std::string &file, const Overlay &overlay);

// ---------------------------------------------------------------------------
// The worker (worker.cpp)
// ---------------------------------------------------------------------------

// One thread that runs jobs one at a time, with a stack deep enough for the
// deepest strategy. A job waits its delay first; a newer job of the same key
// replaces one still waiting, and tells one already running that it is
// stale (its result is not to be used).
class Worker {
public:
    using Job = std::function<void(const std::function<bool()> &isCurrent)>;
    Worker();
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;
    // Lets the running job finish, drops the waiting ones.
    ~Worker();
    void Submit(const std::string &key, int delayMilliseconds, Job job);
    // Until nothing waits or runs.
    void WaitIdle();
    // The same until the deadline or until stop says so; true when idle.
    bool WaitIdle(std::chrono::steady_clock::time_point deadline, const std::function<bool()> &stop);

private:
    struct State;
    static void *Run(void *state);
    std::shared_ptr<State> m_state;
};

// ---------------------------------------------------------------------------
// What the features share (service.cpp)
// ---------------------------------------------------------------------------

// Everything a feature may consult about one document.
struct DocumentView {
    std::string path;
    std::shared_ptr<const TextIndex> index;
    // The pieces around the position asked about; null for a feature of the
    // whole document.
    std::shared_ptr<const Outline> outline;
    std::shared_ptr<const AnalysisResult> analysis; // of its strategy; may be null
    const Vocabulary *vocabulary;
    Project project;
};

// A constant of a document's strategy: the analysis's, or defined in the
// document itself since.
struct KnownConstant {
    std::string name;
    std::vector<int> values;
    // Each defconst of the name, in the order the analyzer reads them.
    std::vector<Location> definitions;
    bool given = false; // an extra constant of the project: known everywhere
};

// The constants of a document's strategy and where each becomes known. The
// analyzer registers a constant when it parses its first defconst, and it
// parses the extra files and then the top-level file each to its end before
// loading them, and each loaded file when its load is reached; so a name is
// a constant from its first defconst on, in that file and in every file
// parsed after it, and unknown before. Files are ranked by the order the
// last analysis parsed them; a document it did not reach comes last.
class ConstantScope {
public:
    explicit ConstantScope(const DocumentView &doc);
    // The constant of that name where the analyzer reads the place; null
    // when the name is no constant there.
    const KnownConstant *Find(std::string_view name, const std::string &file, Position at) const;
    // The constant whatever the place; null when the strategy has none.
    const KnownConstant *Any(std::string_view name) const;
    // Every constant known at a place of the document, by name.
    std::vector<const KnownConstant *> KnownAt(Position at) const;
    // Its definitions that the analyzer has read when it reaches the place.
    std::vector<Location> DefinitionsBefore(const KnownConstant &constant, const std::string &file,
                                            Position at) const;
    // The files whose uses may name a constant, in parse order.
    std::vector<std::string> Files() const;

private:
    bool Precedes(const Location &definition, const std::string &file, Position at) const;
    std::size_t Rank(const std::string &file) const;

    std::string m_path;
    std::map<std::string, std::size_t, std::less<>> m_rank;
    std::map<std::string, KnownConstant, std::less<>> m_constants;
};

// Its hover text: values and where it is defined.
std::string ConstantText(const KnownConstant &constant);

// The hover texts of the keywords and directives (hover.cpp).
struct KeywordText {
    std::string_view word;
    const char *text;
};
std::span<const KeywordText> KeywordTexts();

std::vector<CompletionItem> CompleteAt(const DocumentView &doc, std::size_t offset);
std::optional<Hover> HoverAt(const DocumentView &doc, std::size_t offset);
std::optional<SignatureHelp> SignatureAt(const DocumentView &doc, std::size_t offset);
std::vector<Location> DefinitionAt(const DocumentView &doc, std::size_t offset);
std::vector<Location> ReferencesAt(const DocumentView &doc, std::size_t offset,
                                   bool includeDeclaration, const Overlay &overlay);
// The top-level symbols in text order, each with its children.
void EachSymbolOf(const std::shared_ptr<const TextIndex> &index,
                  const std::function<void(const DocumentSymbol &)> &each);
std::vector<FoldingRange> FoldingOf(const TextIndex &index);
// In text order, a token that spans lines as one a line.
void EachSemanticTokenOf(const DocumentView &doc, const std::function<void(const SemanticToken &)> &each);
std::vector<ReferenceEntry> ReferenceOf(const Vocabulary &vocabulary, const AI_GameSettings &settings);
std::vector<QuickFix> QuickFixesFor(const std::vector<Diagnostic> &diagnostics, Range range);

// The function a form calls (its head as a fact or action), or null.
const Word *CalledFunction(const DocumentView &doc, int form);

} // namespace korvax::service

#endif
