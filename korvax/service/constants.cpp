// SPDX-License-Identifier: MIT
// The constants of a document's strategy: what its last analysis found,
// updated by the document's own defconsts as they stand now, and the
// project's extra constants; and where in the parse order each is known.

#include "korvax/service/service_p.h"

#include "korvax/base/number.h"

#include <algorithm>
#include <charconv>

namespace korvax::service {

// Resolves the fact or action a form calls, and works out which constants a document's strategy
// has and where each is known. The ConstantScope constructor does the merging once; the lookups
// after it only read, so a changed text needs a new scope. Order rests on a rank for each analyzed
// file: Precedes compares ranks between files and positions within one, and Find, KnownAt and
// DefinitionsBefore all build on it.
const Word *CalledFunction(const DocumentView &doc, int form)
{
    if (form < 0)
        return nullptr;
    const Outline &o = *doc.outline;
    const FormRole role = o.Forms()[form].role;
    const int head = o.Head(form);
    if (head < 0 || o.Tokens()[head].kind != TokenKind::symbol ||
        (role != FormRole::condition && role != FormRole::action))
        return nullptr;
    const Word *w = doc.vocabulary->Find(o.TextOf(head));
    const SymbolClass wanted = role == FormRole::condition ? SymbolClass::fact : SymbolClass::action;
    // A word of the other class does not count: an action's name at the head of a condition gives
    // null.
    return w && w->cls == wanted ? w : nullptr;
}

ConstantScope::ConstantScope(const DocumentView &doc) : m_path(doc.path)
{
    // A file listed twice keeps its first rank and uses up no number: a, b, a gives a 0 and b 1.
    // Files() relies on the ranks having no gaps.
    if (doc.analysis)
        for (const std::string &file : doc.analysis->files)
            m_rank.emplace(file, m_rank.size());
    for (const auto &[name, value] : doc.project.constants) {
        KnownConstant &k = m_constants[name];
        k.values.push_back(value);
        k.given = true;
    }
    if (doc.analysis) {
        for (const auto &[name, facts] : doc.analysis->constants) {
            KnownConstant &k = m_constants[name];
            // The analysis's values replace the project's, but an empty list leaves the project's
            // value in place.
            if (!facts.values.empty())
                k.values = facts.values;
            // Definitions in this document are left out here because the loop below adds them at
            // their present positions; keeping both would list them twice.
            for (const Location &l : facts.definitions)
                if (l.file != doc.path)
                    k.definitions.push_back(l);
        }
    }
    // The document's own defconsts as its text stands now.
    const TextIndex &index = *doc.index;
    for (const Defconst &d : index.Defconsts()) {
        KnownConstant &k = m_constants[std::string(d.name.Text(index.Source()))];
        k.definitions.push_back({doc.path, index.TokenRange(d.name)});
        // The definition is recorded either way, but the text supplies a value only where none is
        // known yet.
        if (!k.values.empty() || d.value.length == 0)
            continue;
        const std::string_view text = d.value.Text(index.Source());
        if (d.value.kind == TokenKind::integer) {
            int value = 0;
            // from_chars takes no leading plus, so it is stepped over: "+12" reads as 12. A number
            // too large for int leaves the constant without a value.
            const char *first = text.data() + (text.front() == '+' ? 1 : 0);
            if (std::from_chars(first, text.data() + text.size(), value).ec == std::errc())
                k.values.push_back(value);
        } else if (auto other = m_constants.find(text);
                   other != m_constants.end() && !other->second.values.empty()) {
            // Takes the value of a constant that already has one; a name whose value is only set
            // further down the document yields nothing.
            k.values.push_back(other->second.values.front());
        }
    }
    // Entries made by the lookups above have no name until this loop, and their definitions are
    // still in the order they were added.
    for (auto &[name, k] : m_constants) {
        k.name = name;
        std::stable_sort(k.definitions.begin(), k.definitions.end(),
                         [this](const Location &a, const Location &b) {
                             const std::size_t ra = Rank(a.file), rb = Rank(b.file);
                             if (ra != rb)
                                 return ra < rb;
                             // Files without a rank tie with one another, so the file name
                             // separates them before positions are compared.
                             return a.file != b.file ? a.file < b.file
                                                     : a.range.start < b.range.start;
                         });
    }
}

std::size_t ConstantScope::Rank(const std::string &file) const
{
    auto it = m_rank.find(file);
    // One past the last rank, which puts an unranked file after all the ranked ones.
    return it != m_rank.end() ? it->second : m_rank.size();
}

bool ConstantScope::Precedes(const Location &definition, const std::string &file, Position at) const
{
    // Equality counts, so a constant is already known at the start of its own definition. Between
    // files the position plays no part, and two different unranked files never precede each other.
    if (definition.file == file)
        return definition.range.start <= at;
    return Rank(definition.file) < Rank(file);
}

const KnownConstant *ConstantScope::Any(std::string_view name) const
{
    auto it = m_constants.find(name);
    return it == m_constants.end() ? nullptr : &it->second;
}

const KnownConstant *ConstantScope::Find(std::string_view name, const std::string &file,
                                         Position at) const
{
    const KnownConstant *k = Any(name);
    // A project constant is returned without looking at the place, and an unknown name as null.
    if (!k || k->given)
        return k;
    for (const Location &l : k->definitions)
        if (Precedes(l, file, at))
            return k;
    return nullptr;
}

std::vector<const KnownConstant *> ConstantScope::KnownAt(Position at) const
{
    std::vector<const KnownConstant *> out;
    for (const auto &[name, k] : m_constants)
        if (Find(name, m_path, at))
            out.push_back(&k);
    return out;
}

std::vector<Location> ConstantScope::DefinitionsBefore(const KnownConstant &constant,
                                                       const std::string &file, Position at) const
{
    // Stays empty for a project constant that no defconst read so far defines, even though Find
    // returns it.
    std::vector<Location> out;
    for (const Location &l : constant.definitions)
        if (Precedes(l, file, at))
            out.push_back(l);
    return out;
}

std::vector<std::string> ConstantScope::Files() const
{
    std::vector<std::string> files(m_rank.size());
    for (const auto &[file, rank] : m_rank)
        files[rank] = file;
    // A document the analysis did not reach goes last, in keeping with its rank.
    if (!m_rank.count(m_path))
        files.push_back(m_path);
    return files;
}

} // namespace korvax::service
