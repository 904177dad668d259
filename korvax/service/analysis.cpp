// One analysis of a strategy with the library, its findings turned into
// positioned diagnostics.

#include "korvax/service/service_p.h"

#include "korvax/base/path.h"
#include "korvax/parser/parser.h"
#include "korvax/strategy/analysisrun.h"
#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace korvax::service {

namespace {

// ORDER CAUSES: AI_CParseException::Cause.
constexpr const char *kCauseNames[] = {
    "invalidCharacter", "parseError",       "notAnInteger",
    "factExpected",     "actionExpected",   "expressionExpected",
    "defineExpected",   "unknownSymbol",    "wrongParamCount",
    "wrongParam",       "invalidProbability", "invalidProbabilitySum",
    "duplicateSymbol",  "nonConstSymbol",   "unknownError",
};
static_assert(std::size(kCauseNames) == AI_CParseException::unknownError + 1);

class OverlaySource : public AI_CSourceOverlay {
public:
    explicit OverlaySource(const Overlay &overlay) : m_overlay(overlay) {}
    const std::string *Find(const std::string &nativePath) const override
    {
        auto it = m_overlay.find(AI_CLanguageService::NormalPath(nativePath));
        return it == m_overlay.end() ? nullptr : it->second.get();
    }

private:
    const Overlay &m_overlay;
};

// The range of the line's text, blanks at its start left out.
Range WholeLine(const std::string &text, std::size_t lineStart)
{
    const LineIndex lines(text);
    const Position start = lines.PositionOf(lineStart);
    std::size_t from = lineStart;
    const std::size_t end = lines.LineEnd(start.line);
    while (from < end && (text[from] == ' ' || text[from] == '\t'))
        ++from;
    return {lines.PositionOf(from), lines.PositionOf(end)};
}

// Where the analyzer's error lies: the last token up to the end of the
// reported line (looking back over the lines before it, since some errors
// are reported at a closing parenthesis) whose text is what the message
// quotes; the whole line when none is.
Range Locate(const std::string &text, int line, const std::string &quoted, int cause)
{
    const std::size_t lineStart = AnalyzerLineStart(text, line);
    if (cause == AI_CParseException::parseError || quoted.empty() || quoted == "\n")
        return WholeLine(text, lineStart);
    const std::size_t from = AnalyzerLineStart(text, std::max(1, line - 50));
    std::size_t to = text.find('\n', lineStart);
    if (to == std::string::npos)
        to = text.size();
    const std::string_view window = std::string_view(text).substr(from, to - from);
    const std::vector<Token> tokens = Tokenize(window);
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
        const std::string_view t = it->Text(window);
        const bool match = it->kind == Tok::string ? StringValue(t) == quoted : t == quoted;
        if (match && it->kind != Tok::comment) {
            const LineIndex lines(text);
            return {lines.PositionOf(from + it->offset), lines.PositionOf(from + it->End())};
        }
    }
    return WholeLine(text, lineStart);
}

std::vector<SymbolClass> SuggestionClasses(int cause)
{
    switch (cause) {
    case AI_CParseException::factExpected: return {SymbolClass::fact};
    case AI_CParseException::actionExpected: return {SymbolClass::action};
    case AI_CParseException::defineExpected: return {SymbolClass::define};
    case AI_CParseException::expressionExpected: return {SymbolClass::parameter};
    case AI_CParseException::unknownSymbol:
        return {SymbolClass::fact, SymbolClass::action, SymbolClass::parameter, SymbolClass::define};
    default: return {};
    }
}

// Calls visit(head, index, token) for each token directly inside a form at
// the top of the text, in order: index 0 is the form's first token, a nested
// form counts as one item and is not entered; head is null when the form
// begins with a nested form. Comments are left out. Keeps no tokens, so
// that a whole strategy can be swept at little cost.
template <class Visit>
void ForEachCommandItem(std::string_view text, Visit visit)
{
    TokenScanner scanner(text);
    int depth = 0;
    int index = 0;
    std::optional<Token> head;
    for (Token t; scanner.Next(t);) {
        if (t.kind == Tok::comment)
            continue;
        if (t.kind == Tok::lparen) {
            if (depth == 1 && index++ == 0)
                head.reset();
            if (depth++ == 0) {
                index = 0;
                head.reset();
            }
            continue;
        }
        if (t.kind == Tok::rparen) {
            depth = std::max(0, depth - 1);
            continue;
        }
        if (depth != 1)
            continue;
        if (index == 0)
            head = t;
        visit(head ? &*head : nullptr, index++, t);
    }
}

// Every defconst of every file: name -> where.
void CollectDefinitions(const std::vector<std::string> &files, const Overlay &overlay,
                        std::map<std::string, ConstantFacts> &constants)
{
    for (const std::string &file : files) {
        SharedText text = ReadSource(file, overlay);
        if (text->find("defconst") == std::string::npos)
            continue;
        LineCursor lines(*text);
        ForEachCommandItem(*text, [&](const Token *head, int index, const Token &t) {
            if (index != 1 || t.kind != Tok::symbol || head->Text(*text) != "defconst")
                return;
            const Position start = lines.Advance(t.offset);
            constants[std::string(t.Text(*text))].definitions.push_back(
                {file, {start, lines.Advance(t.End())}});
        });
    }
}

} // namespace

SharedText ReadSource(const std::string &file, const Overlay &overlay)
{
    auto it = overlay.find(file);
    if (it != overlay.end())
        return it->second;
    std::ifstream in(NativePath(file), std::ios::binary);
    std::ostringstream content;
    if (in)
        content << in.rdbuf();
    return std::make_shared<const std::string>(std::move(content).str());
}

AnalysisResult Analyze(const AnalysisInput &input, const Vocabulary &vocabulary)
{
    AnalysisResult result;
    struct Failure {
        std::string file;
        int line = 0; // 0: not known
        int cause = -1;
        std::string quoted;
        std::string message;
        std::string code;
        std::string missingFile; // a file that could not be opened
    };
    std::optional<Failure> failure;
    {
        std::lock_guard<std::mutex> lock(VocabularyMutex());
        const OverlaySource source(input.overlay);
        AI_AnalysisRequest request;
        request.file = input.topLevel;
        request.settings = input.project.settings;
        request.extraFiles = input.project.extraFiles;
        request.constants = input.project.constants;
        request.expandBlocks = input.project.expand;
        // The same draws on every analysis, so that an edit elsewhere does
        // not change what a load-random loads.
        request.seed = 1;
        request.overlay = &source;
        request.keepOnFailure = true;
        // The switch is process-wide: whoever else analyses in this process
        // finds it as they left it.
        const int expand = AI_CParser::IsExpandBlocks();
        AI_CAnalysisRun run(std::move(request));
        const AI_AnalysisResult &outcome = run.Run();
        AI_CParser::EnableExpandBlocks(expand);
        using Why = AI_AnalysisResult::Failure;
        switch (outcome.failure) {
        case Why::None: break;
        case Why::ParseError: {
            std::string message = outcome.message;
            const std::string prefix = outcome.file + "(" + std::to_string(outcome.line) + "): ";
            if (message.compare(0, prefix.size(), prefix) == 0)
                message.erase(0, prefix.size());
            failure = Failure{AI_CLanguageService::NormalPath(outcome.file), outcome.line,
                              outcome.cause, outcome.quoted, std::move(message),
                              kCauseNames[std::clamp<int>(outcome.cause, 0,
                                                          AI_CParseException::unknownError)],
                              {}};
            break;
        }
        case Why::FileError:
            failure = Failure{{}, 0, -1, {}, outcome.message,
                              outcome.unreadFile.empty() ? "analysisFailed" : "fileNotFound",
                              outcome.unreadFile.empty()
                                  ? std::string()
                                  : AI_CLanguageService::NormalPath(outcome.unreadFile)};
            break;
        case Why::RefusedConstant:
            failure = Failure{input.project.file, 0, -1, {},
                              "Can't use the built-in symbol '" + outcome.constant +
                                  "' as a constant.",
                              "builtinConstant", {}};
            break;
        case Why::OutOfMemory:
            failure = Failure{{}, 0, -1, {}, "out of memory", "analysisFailed", {}};
            break;
        case Why::OtherError:
            failure = Failure{{}, 0, -1, {}, outcome.message, "analysisFailed", {}};
            break;
        }
        if (const AI_CStrategy *strategy = run.GetStrategy()) {
            for (const auto &entry : strategy->GetCommandLists())
                result.files.push_back(AI_CLanguageService::NormalPath(entry.GetName()));
            for (const auto &entry : strategy->GetConstants())
                result.constants[AI_String(entry.GetID())].values = entry.GetValues();
        }
    }
    if (failure && !failure->file.empty() &&
        std::find(result.files.begin(), result.files.end(), failure->file) == result.files.end())
        result.files.push_back(failure->file);
    CollectDefinitions(result.files, input.overlay, result.constants);

    if (!failure)
        return result;
    Diagnostic d;
    d.code = failure->code;
    d.message = failure->message;
    if (!failure->missingFile.empty()) {
        // Point at every load that names the missing file.
        for (const std::string &file : result.files) {
            SharedText text = ReadSource(file, input.overlay);
            LineCursor lines(*text);
            ForEachCommandItem(*text, [&](const Token *head, int, const Token &t) {
                if (t.kind != Tok::string || !head || head->kind != Tok::keyword)
                    return;
                const std::string target = AI_CLanguageService::NormalPath(
                    LoadTarget(file, StringValue(t.Text(*text))));
                if (target != failure->missingFile)
                    return;
                Diagnostic at = d;
                at.file = file;
                const Position start = lines.Advance(t.offset);
                at.range = {start, lines.Advance(t.End())};
                result.diagnostics.push_back(std::move(at));
            });
        }
        if (!result.diagnostics.empty())
            return result;
    }
    d.file = failure->file.empty() ? input.topLevel : failure->file;
    if (failure->line > 0) {
        const SharedText text = ReadSource(d.file, input.overlay);
        d.range = Locate(*text, failure->line, failure->quoted, failure->cause);
        std::vector<std::string> constants;
        for (const auto &c : result.constants)
            constants.push_back(c.first);
        const std::vector<SymbolClass> classes = SuggestionClasses(failure->cause);
        if (!classes.empty())
            d.suggestions = vocabulary.Suggest(failure->quoted, classes,
                                               failure->cause == AI_CParseException::unknownSymbol
                                                   ? constants
                                                   : std::vector<std::string>());
    }
    result.diagnostics.push_back(std::move(d));
    return result;
}

} // namespace korvax::service
