// SPDX-License-Identifier: MIT
// Completion by context: what may stand at the cursor, each with its kind
// and signature.

#include "korvax/service/service_p.h"

#include "korvax/symbols/symbols.h"

#include <filesystem>
#include <string_view>

namespace korvax::service {

namespace {

// Builds the completion list for one byte offset of a document. CompleteAt first settles the cases
// that tokens alone decide (a comment, a string, the word after '#', the name after a load-if
// directive), then uses the form around the cursor and the slot in it to choose the candidates.
// The Add functions feed a Collector, which keeps the labels that begin with what is typed before
// the cursor, and Take hands the list over at the end. A place where nothing fits gives an empty
// list.
bool IsWord(TokenKind kind)
{
    // Integers count too, so digits under the cursor become the prefix and narrow the list.
    return kind == TokenKind::symbol || kind == TokenKind::keyword || kind == TokenKind::logic ||
           kind == TokenKind::relop || kind == TokenKind::directive || kind == TokenKind::integer;
}

class Collector {
public:
    explicit Collector(std::string prefix) : m_prefix(std::move(prefix)) {}
    // Whether a label starts with the word typed; asked before a detail or
    // hover text is written for it, which costs far more than the test.
    bool Wants(std::string_view label) const { return label.substr(0, m_prefix.size()) == m_prefix; }
    void Add(std::string label, CompletionKind kind, std::string detail, std::string doc = {})
    {
        // Tested again here because AddConstants, AddFiles and AddReserved add without asking
        // Wants first.
        if (!Wants(label))
            return;
        m_items.push_back({std::move(label), kind, std::move(detail), std::move(doc)});
    }
    // Leaves the collector spent, so it must be the last call made on it.
    std::vector<CompletionItem> Take() { return std::move(m_items); }

private:
    std::string m_prefix;
    std::vector<CompletionItem> m_items;
};

void AddWords(Collector &out, const DocumentView &doc, SymbolClass cls, CompletionKind kind)
{
    const AI_GameSettings &settings = doc.project.settings;
    for (const Word *w : doc.vocabulary->OfClass(cls)) {
        if (!out.Wants(w->name))
            continue;
        // A fact or action shows its signature and a parameter its kind; any other class shows its
        // number, so id 42 reads "define 42".
        std::string detail = cls == SymbolClass::fact || cls == SymbolClass::action
                                 ? doc.vocabulary->Signature(*w)
                             : cls == SymbolClass::parameter ? std::string(AI_ParamKind(w->id))
                                                             : "define " + std::to_string(w->id);
        out.Add(w->name, kind, std::move(detail), doc.vocabulary->Describe(*w, settings));
    }
}

std::string ValuesText(const std::vector<int> &values)
{
    std::string out;
    // The separator is left out while the text is still empty: {3, 5} gives "3, 5", and no values
    // give an empty string.
    for (int v : values)
        out += (out.empty() ? "" : ", ") + std::to_string(v);
    return out;
}

// The constants known where the cursor is whose value fits the type (any
// value when code is 0).
void AddConstants(Collector &out, const DocumentView &doc, std::size_t offset, int code)
{
    const ConstantScope scope(doc);
    for (const KnownConstant *k : scope.KnownAt(doc.outline->Lines().PositionOf(offset))) {
        // A constant without a known value is not offered. Where a type is asked for, the first
        // value alone decides, though the detail lists them all.
        if (k->values.empty() || (code != 0 && !doc.vocabulary->AcceptsValue(code, k->values.front())))
            continue;
        out.Add(k->name, CompletionKind::constant, "constant " + ValuesText(k->values));
    }
}

void AddParameters(Collector &out, const DocumentView &doc, std::size_t offset, int code)
{
    const AI_GameSettings &settings = doc.project.settings;
    for (const Word *w : doc.vocabulary->OfClass(SymbolClass::parameter))
        if (out.Wants(w->name) && doc.vocabulary->Accepts(code, *w))
            out.Add(w->name, CompletionKind::parameter, AI_ParamKind(w->id),
                    doc.vocabulary->Describe(*w, settings));
    // Where a comparison operator fits, its sign does too.
    for (const Vocabulary::RelOpSign &sign : Vocabulary::RelOpSigns())
        if (const Word *w = doc.vocabulary->Find(sign.name);
            w && out.Wants(sign.sign) && doc.vocabulary->Accepts(code, *w))
            out.Add(std::string(sign.sign), CompletionKind::operation, std::string(sign.name),
                    doc.vocabulary->Describe(*w, settings));
    // The code is passed on as it is; a code of 0 would lift the test on the value.
    AddConstants(out, doc, offset, code);
}

// The files a load in the document may name: those beside it with its
// extension, without the extension (the parser appends it).
void AddFiles(Collector &out, const std::string &path)
{
    namespace fs = std::filesystem;
    const fs::path self(path);
    // With the error code passed in, a directory that cannot be read ends the loop and gives no
    // names instead of throwing.
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(self.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path &p = it->path();
        // For a document dir/a.x, its neighbour dir/b.x is offered as "b", while dir/c.y,
        // subdirectories and the document itself are left out.
        if (p.extension() == self.extension() && p != self && it->is_regular_file(ec))
            names.push_back(p.stem().string());
    }
    // Directory iteration has no defined order, so the names are sorted to keep the list steady.
    std::sort(names.begin(), names.end());
    for (std::string &name : names)
        out.Add(std::move(name), CompletionKind::file, "file");
}

// The reserved words of a kind, each with its kind of completion.
void AddReserved(Collector &out, TokenKind kind, CompletionKind completion, const char *detail)
{
    for (const lexical::ReservedWord &r : lexical::kReservedWords)
        if (r.kind == kind)
            out.Add(std::string(r.word), completion, detail);
}

} // namespace

std::vector<CompletionItem> CompleteAt(const DocumentView &doc, std::size_t offset)
{
    const Outline &o = *doc.outline;
    const std::vector<Token> &tokens = o.Tokens();
    const int before = o.TokenBefore(offset);
    if (before >= 0) {
        const Token &t = tokens[before];
        // The end offset still counts as inside, since text typed there would lengthen the
        // comment.
        if (t.kind == TokenKind::comment && offset <= t.End())
            return {};
        // Right after the closing quote the cursor is outside the string, but an unclosed string
        // still holds it there.
        if (t.kind == TokenKind::string && (offset < t.End() || !t.closed)) {
            // Inside a string: a file name in a load, else nothing.
            const int form = o.FormAt(offset);
            const int head = o.Head(form);
            if (form < 0 || head < 0 || o.Forms()[form].role != FormRole::command ||
                (o.TextOf(head) != "load" && o.TextOf(head) != "load-random"))
                return {};
            // Only the text from the opening quote to the cursor is the prefix; the rest of the
            // name does not filter.
            Collector out(StringValue(std::string(o.Source().substr(t.offset, offset - t.offset))));
            AddFiles(out, doc.path);
            return out.Take();
        }
    }
    // The word being typed, if any, and what precedes it.
    std::size_t start = offset;
    // Looks at the byte before the cursor so that a word ending exactly there is found. Offset 0
    // is kept from wrapping round, and the test below then finds no word because no token starts
    // before 0.
    const int at = o.TokenAt(offset > 0 ? offset - 1 : 0);
    if (at >= 0 && IsWord(tokens[at].kind) && tokens[at].offset < offset && tokens[at].End() >= offset)
        start = tokens[at].offset;
    // In "(def" with the cursor at 4, start is 1 and the prefix "def"; right after "(" the prefix
    // is empty and matches every label.
    Collector out(o.Source().substr(start, offset - start));
    // Searched from the start of the word, not from the cursor, so that the word is not taken for
    // its own predecessor. Comments between the two are passed over.
    int prev = o.TokenBefore(start);
    while (prev >= 0 && tokens[prev].kind == TokenKind::comment)
        --prev;
    if (prev >= 0 && tokens[prev].kind == TokenKind::hash) {
        AddReserved(out, TokenKind::directive, CompletionKind::directive, "directive");
        return out.Take();
    }
    // Eight characters are compared, the length of "load-if-", so any directive that starts this
    // way is followed by a define's name.
    if (prev >= 1 && tokens[prev].kind == TokenKind::directive && tokens[prev - 1].kind == TokenKind::hash &&
        o.TextOf(prev).substr(0, 8) == "load-if-") {
        AddWords(out, doc, SymbolClass::define, CompletionKind::define);
        return out.Take();
    }
    const int form = o.FormAt(start);
    if (form < 0)
        return {};
    const Form &f = o.Forms()[form];
    const std::span<const int> items = o.Items(f);
    std::size_t index = 0;
    // Counts the items that begin before the word, which is the slot it fills: 0 is the head, 1
    // the first argument. In "(f a b" with the cursor at the end of b, f and a come before it, so
    // index is 2.
    while (index < items.size() && tokens[items[index]].offset < start)
        ++index;
    const int head = o.Head(form);
    if (index == 0) {
        switch (f.role) {
        case FormRole::command:
            AddReserved(out, TokenKind::keyword, CompletionKind::keyword, "command");
            break;
        case FormRole::condition:
            AddWords(out, doc, SymbolClass::fact, CompletionKind::fact);
            AddReserved(out, TokenKind::logic, CompletionKind::operation, "logical operator");
            break;
        case FormRole::action:
            AddWords(out, doc, SymbolClass::action, CompletionKind::action);
            break;
        case FormRole::other:
            break;
        }
        return out.Take();
    }
    // Slot 1 is the new constant's name and slot 2 its value, where another constant of any value
    // may stand.
    if (f.role == FormRole::command && head >= 0 && o.TextOf(head) == "defconst" && index == 2) {
        AddConstants(out, doc, start, 0);
        return out.Take();
    }
    if (const Word *function = CalledFunction(doc, form)) {
        // Slot 0 has returned above, so index - 1 cannot wrap; slot 2 reads params[1]. Past the
        // last parameter nothing is offered.
        if (index - 1 < function->params.size())
            AddParameters(out, doc, start, function->params[index - 1]);
    }
    return out.Take();
}

} // namespace korvax::service
