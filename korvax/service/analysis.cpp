// One analysis of a strategy with the library, its findings turned into
// positioned diagnostics.

#include "korvax/service/service_p.h"

#include "korvax/base/path.h"
#include "korvax/parser/parser.h"
#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"

#include <algorithm>
#include <filesystem>
#include <set>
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

std::string MessageOf(CException &e)
{
    std::vector<char> buffer(4096);
    for (;;) {
        buffer[0] = '\0';
        e.GetErrorMessage(buffer.data(), static_cast<unsigned int>(buffer.size()));
        const std::string text(buffer.data());
        if (text.size() + 1 < buffer.size() || buffer.size() >= (std::size_t(1) << 24))
            return text;
        buffer.assign(buffer.size() * 4, '\0');
    }
}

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

// Every defconst of every file: name -> where.
void CollectDefinitions(const std::vector<std::string> &files, const Overlay &overlay,
                        std::map<std::string, ConstantFacts> &constants)
{
    for (const std::string &file : files) {
        SharedText text = ReadSource(file, overlay);
        if (text->find("defconst") == std::string::npos)
            continue;
        const Outline outline(text);
        for (const Form &form : outline.Forms()) {
            const int head = outline.Head(static_cast<int>(&form - outline.Forms().data()));
            if (form.role != FormRole::command || head < 0 || outline.TextOf(head) != "defconst" ||
                form.items.size() < 2 || outline.Tokens()[form.items[1]].kind != Tok::symbol)
                continue;
            const int name = form.items[1];
            constants[std::string(outline.TextOf(name))].definitions.push_back(
                {file, outline.TokenRange(name)});
        }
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
        AI_CStrategy strategy("Strategy", input.topLevel.c_str(), input.project.settings);
        strategy.SetSourceOverlay(&source);
        for (const std::string &extra : input.project.extraFiles)
            strategy.AddFilename(extra.c_str());
        const int expand = AI_CParser::IsExpandBlocks();
        try {
            for (const auto &[name, value] : input.project.constants) {
                unsigned int id = AI_Symbol(name.c_str());
                if (id == 0)
                    id = AI_AddConstant(name.c_str(), value);
                else if (!AI_IsConstant(id))
                    throw std::invalid_argument("Can't use the built-in symbol '" + name +
                                                "' as a constant.");
                strategy.AddConstantValue(id, value);
            }
            AI_CParser::EnableExpandBlocks(input.project.expand ? 1 : 0);
            strategy.Analyze();
        } catch (AI_CParseException &e) {
            std::string message = MessageOf(e);
            const std::string prefix = e.GetFilename() + "(" + std::to_string(e.GetLine()) + "): ";
            if (message.compare(0, prefix.size(), prefix) == 0)
                message.erase(0, prefix.size());
            failure = Failure{AI_CLanguageService::NormalPath(e.GetFilename()), e.GetLine(),
                              e.GetCause(), e.GetParam1(), message,
                              kCauseNames[std::min<int>(e.GetCause(), AI_CParseException::unknownError)],
                              {}};
        } catch (CFileException &e) {
            failure = Failure{{}, 0, -1, {}, MessageOf(e), "fileNotFound",
                              AI_CLanguageService::NormalPath(e.m_strFileName)};
        } catch (CException &e) {
            failure = Failure{{}, 0, -1, {}, MessageOf(e), "analysisFailed", {}};
        } catch (const std::invalid_argument &e) {
            failure = Failure{input.project.file, 0, -1, {}, e.what(), "builtinConstant", {}};
        } catch (const std::bad_alloc &) {
            failure = Failure{{}, 0, -1, {}, "out of memory", "analysisFailed", {}};
        }
        AI_CParser::EnableExpandBlocks(expand);
        // Names the analyzer keeps apart (a//b.per, a/b.per) are one file.
        std::set<std::string> seen;
        for (const auto &entry : strategy.GetCommandLists()) {
            std::string file = AI_CLanguageService::NormalPath(entry.GetName());
            if (seen.insert(file).second)
                result.files.push_back(std::move(file));
        }
        for (const auto &entry : strategy.GetConstants())
            result.constants[AI_String(entry.GetID())].values = entry.GetValues();
        AI_DeleteConstants();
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
            const Outline outline(text);
            for (int t = 0; t < static_cast<int>(outline.Tokens().size()); ++t) {
                if (outline.Tokens()[t].kind != Tok::string)
                    continue;
                const int form = outline.FormAt(outline.Tokens()[t].offset);
                const int head = outline.Head(form);
                if (form < 0 || head < 0 || outline.Forms()[form].role != FormRole::command ||
                    outline.Tokens()[head].kind != Tok::keyword)
                    continue;
                const std::string target =
                    AI_CLanguageService::NormalPath(LoadTarget(file, StringValue(outline.TextOf(t))));
                if (target == failure->missingFile) {
                    Diagnostic at = d;
                    at.file = file;
                    at.range = outline.TokenRange(t);
                    result.diagnostics.push_back(std::move(at));
                }
            }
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
