#ifndef KORVAX_PARSER_SUGGESTIONS_P_H
#define KORVAX_PARSER_SUGGESTIONS_P_H

// "Did you mean": the candidates nearest to a name that was not accepted
// (internal to korvax/parser).

#include <cstddef>
#include <string>
#include <vector>

// At most nMax candidates near name, nearest first: those that differ from
// it only in letter case, then those within an edit distance (insertions,
// deletions, substitutions, letter case ignored) of at most 2 and at most a
// third of the name's length; equally near ones in byte order. The name
// itself is never among them.
std::vector<std::string> AI_NearestNames(const std::string &name,
                                         const std::vector<std::string> &candidates,
                                         std::size_t nMax = 3);

#endif
