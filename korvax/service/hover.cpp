// SPDX-License-Identifier: MIT
// Hover: what the word at the cursor is, from the vocabulary's texts or the
// strategy's constants.

#include "korvax/service/service_p.h"

#include <algorithm>

namespace korvax::service {

namespace {

// Turns a cursor offset into the text to show for the token there, together with that token's
// range. The outline finds the token, and its kind picks the source: a fixed table for reserved
// words, the vocabulary and then the constants in scope for symbols and comparisons, the resolved
// path for a loaded file's name, the parameter's description for an integer argument. An empty
// result means there is nothing to show.
constexpr KeywordText kKeywords[] = {
    {"defrule", "(defrule condition... => action...)\na rule: when every condition holds, the actions run"},
    {"defconst", "(defconst name value)\nnames an integer constant"},
    {"load", "(load \"file\")\nreads another file of the strategy, relative to this one, with this file's extension"},
    {"load-random", "(load-random probability \"file\"... \"default\")\nloads one of the files at random; the probabilities total at most 99"},
    {"load-if-defined", "#load-if-defined DEFINE ... #else ... #end-if\nthe commands that follow count when the define holds"},
    {"load-if-not-defined", "#load-if-not-defined DEFINE ... #else ... #end-if\nthe commands that follow count when the define does not hold"},
    {"else", "#else\nthe commands that count when the block's test fails"},
    {"end-if", "#end-if\nends a conditional block"},
    {"not", "(not condition)\nholds when the condition does not"},
    {"and", "(and condition condition)\nholds when both hold"},
    {"or", "(or condition condition)\nholds when either holds"},
    {"xor", "(xor condition condition)\nholds when exactly one holds"},
    {"nand", "(nand condition condition)\nholds unless both hold"},
    {"nor", "(nor condition condition)\nholds when neither holds"},
    {"xnor", "(xnor condition condition)\nholds when both or neither hold"},
};

// One text for every reserved word but the comparisons, which are parameter
// symbols with texts of their own.
static_assert([] {
    // Comparisons are left out of the count, so a reserved word of another kind added without a
    // text here makes the two counts differ and stops the build.
    std::size_t words = 0;
    for (const lexical::ReservedWord &r : lexical::kReservedWords)
        words += r.kind != TokenKind::relop;
    for (const KeywordText &k : kKeywords)
        if (!lexical::IsReservedWord(k.word, TokenKind::keyword) && !lexical::IsReservedWord(k.word, TokenKind::logic) &&
            !lexical::IsReservedWord(k.word, TokenKind::directive))
            return false;
    return words == std::size(kKeywords);
}());

// A comparison operator written as a sign names its symbol.
std::string_view RelOpName(std::string_view sign)
{
    for (const Vocabulary::RelOpSign &s : Vocabulary::RelOpSigns())
        if (s.sign == sign)
            return s.name;
    // An operator already written as its symbol, not as a sign, is in no table row and passes
    // through unchanged.
    return sign;
}

std::string Where(const Location &l)
{
    // Lines are counted from 0 inside and shown from 1: a start line of 11 prints as 12.
    return l.file + ":" + std::to_string(l.range.start.line + 1);
}

} // namespace

std::span<const KeywordText> KeywordTexts()
{
    // The array is static, so the span stays valid for the whole run.
    return kKeywords;
}

std::string ConstantText(const KnownConstant &k)
{
    std::string out = k.name + "\nconstant";
    if (!k.values.empty()) {
        // One value of 3 gives ", value 3"; 3 and 5 give ", values 3, 5". Without values the line
        // stays just "constant".
        out += k.values.size() == 1 ? ", value " : ", values ";
        for (std::size_t i = 0; i < k.values.size(); ++i)
            out += (i ? ", " : "") + std::to_string(k.values[i]);
    }
    for (const Location &l : k.definitions)
        out += "\ndefined at " + Where(l);
    return out;
}

std::optional<Hover> HoverAt(const DocumentView &doc, std::size_t offset)
{
    const Outline &o = *doc.outline;
    // A cursor right after a word and before a space still finds the word; right after a string's
    // closing quote it finds nothing.
    int t = o.TokenAt(offset);
    if (t < 0)
        return std::nullopt;
    const Token &token = o.Tokens()[t];
    const std::string_view text = o.TextOf(t);
    const Range range = o.TokenRange(t);
    switch (token.kind) {
    case TokenKind::keyword:
    case TokenKind::logic:
    case TokenKind::directive:
        for (const KeywordText &k : kKeywords)
            if (k.word == text)
                return Hover{k.text, range};
        return std::nullopt;
    case TokenKind::relop:
    case TokenKind::symbol: {
        const std::string_view name = token.kind == TokenKind::relop ? RelOpName(text) : text;
        // The vocabulary comes first, so a constant with the same name as one of its words is not
        // shown.
        if (const Word *w = doc.vocabulary->Find(name))
            return Hover{doc.vocabulary->Describe(*w, doc.project.settings), range};
        const ConstantScope scope(doc);
        if (const KnownConstant *k = scope.Find(name, doc.path, range.start))
            return Hover{ConstantText(*k), range};
        // A symbol found nowhere still gets a text, unlike the other kinds, which give no hover
        // when their lookup fails.
        return Hover{std::string(name) + "\nunknown symbol", range};
    }
    case TokenKind::string: {
        const int form = o.FormAt(offset);
        const int head = o.Head(form);
        // The role keeps out strings inside a rule's conditions and actions, which name no file.
        // In dir/main.per, "econ" in a load shows dir/econ.per.
        if (form >= 0 && head >= 0 && o.Forms()[form].role == FormRole::command &&
            o.Tokens()[head].kind == TokenKind::keyword)
            return Hover{"loads " + AI_CLanguageService::NormalPath(LoadTarget(doc.path, StringValue(text))),
                         range};
        return std::nullopt;
    }
    case TokenKind::integer: {
        // A number given to a fact or action: what its position accepts.
        const int form = o.FormAt(offset);
        if (const Word *function = CalledFunction(doc, form)) {
            const std::span<const int> items = o.Items(o.Forms()[form]);
            const auto it = std::find(items.begin(), items.end(), t);
            // Item 0 is the head, so parameters are one behind: in (f 5 7) the 7 is item 2 and
            // takes params[1]. A nested form counts as one item, and a number beyond the last
            // parameter gets no hover.
            const std::size_t index = static_cast<std::size_t>(it - items.begin());
            if (it != items.end() && index >= 1 && index - 1 < function->params.size())
                return Hover{doc.vocabulary->TypeText(function->params[index - 1]), range};
        }
        return std::nullopt;
    }
    // Parentheses, arrows and comments end here.
    default:
        return std::nullopt;
    }
}

} // namespace korvax::service
