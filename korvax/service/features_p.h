// SPDX-License-Identifier: MIT
#ifndef KORVAX_SERVICE_FEATURES_P_H
#define KORVAX_SERVICE_FEATURES_P_H

// What the features share: the view of one document, the constants of its
// strategy, and every feature's entry (completion.cpp, hover.cpp and the
// others beside them). Not part of the library's interface.

#include "korvax/service/analysis_p.h"
#include "korvax/service/forms_p.h"
#include "korvax/service/vocabulary_p.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvax::service {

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
