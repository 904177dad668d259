#ifndef KORVAX_PARSER_SUGGESTIONS_P_H
#define KORVAX_PARSER_SUGGESTIONS_P_H

// "Did you mean": the candidates nearest to a name that was not accepted
// (internal to korvax/parser).

#include <cstddef>
#include <string>
#include <vector>

// At most nMax candidates near name, nearest first: those that differ from
// it only in letter case, then those within an edit distance (insertions,
// deletions, substitutions, swaps of two neighbouring letters; letter case
// ignored) of at most 2 and at most a third of the name's length; equally
// near ones in byte order. The name itself is never among them, nor a
// candidate that changes a number in the name, writes in capitals what the
// name writes in lower case (or the reverse), or replaces a hyphen-separated
// part by another word (more than one edit in a part, two in a part of ten
// letters or more).
// Whether a name is short (at most six characters) and written in
// capitals: such a name is a constant of the author's, and no constant of
// the strategy is offered for it.
bool AI_IsShortCapitalsName(const std::string &name);

std::vector<std::string> AI_NearestNames(const std::string &name,
                                         const std::vector<std::string> &candidates,
                                         std::size_t nMax = 3);

#endif
