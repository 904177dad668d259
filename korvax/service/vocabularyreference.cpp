// SPDX-License-Identifier: MIT
// The vocabulary reference: every built-in name (and every name a
// vocabulary file added) with its hover text, for a front end's browsable
// reference.

#include "korvax/service/service_p.h"

#include <algorithm>

namespace korvax::service {

// Lists the keywords in their table's order, then facts, actions, defines and parameter symbols,
// each class sorted by name. An entry carries its full text and a one-line detail cut from it, so
// the cuts depend on the line layout that Describe produces. The settings passed in affect the
// texts of defines.
std::vector<ReferenceEntry> ReferenceOf(const Vocabulary &vocabulary, const AI_GameSettings &settings)
{
    std::vector<ReferenceEntry> entries;
    for (const KeywordText &k : KeywordTexts()) {
        const std::string text = k.text;
        const bool directive = text.front() == '#';
        entries.push_back({std::string(k.word), directive ? CompletionKind::directive : CompletionKind::keyword,
                           text.substr(0, text.find('\n')), text, {}});
    }
    const std::pair<SymbolClass, CompletionKind> classes[] = {
        {SymbolClass::fact, CompletionKind::fact},
        {SymbolClass::action, CompletionKind::action},
        {SymbolClass::define, CompletionKind::define},
        {SymbolClass::parameter, CompletionKind::parameter},
    };
    for (const auto &[cls, kind] : classes) {
        // This is a copy, so sorting leaves the vocabulary's own id order alone.
        std::vector<const Word *> words = vocabulary.OfClass(cls);
        std::sort(words.begin(), words.end(),
                  [](const Word *a, const Word *b) { return a->name < b->name; });
        for (const Word *w : words) {
            std::string text = vocabulary.Describe(*w, settings);
            const std::size_t lineEnd = text.find('\n');
            // Facts and actions show their first line, the signature; the others show the second,
            // since their first is just the name. With "foo", "define 7" and a third line, lineEnd
            // is 3 and the next break is at 12, so 12 - 3 - 1 = 8 characters from 4 give "define
            // 7".
            std::string detail = kind == CompletionKind::fact || kind == CompletionKind::action
                                     ? text.substr(0, lineEnd)
                                     : text.substr(lineEnd == std::string::npos ? text.size() : lineEnd + 1,
                                                   text.find('\n', lineEnd + 1) - lineEnd - 1);
            entries.push_back({w->name, kind, std::move(detail), std::move(text), w->origin});
        }
    }
    return entries;
}

} // namespace korvax::service
