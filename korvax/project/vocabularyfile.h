// SPDX-License-Identifier: MIT
#ifndef KORVAX_PROJECT_VOCABULARYFILE_H
#define KORVAX_PROJECT_VOCABULARYFILE_H

// Vocabulary files: JSON that adds facts, actions, parameter symbols,
// defines and parameter types to the built-in vocabulary, and widens the
// integer ranges of built-in types (docs/vocabulary.md, and its schema
// docs/vocabulary.schema.json).

#include "korvax/service/service.h"

#include <stdexcept>
#include <string>

namespace korvaxproject {

// A fault of a vocabulary file, with the file and the 1-based line and
// column it is at; what() is "FILE:LINE:COLUMN: message".
class VocabularyFileError : public std::runtime_error {
public:
    VocabularyFileError(std::string file, int line, int column, const std::string &message);
    const std::string &File() const { return m_file; }
    int Line() const { return m_line; }
    int Column() const { return m_column; }
    const std::string &Message() const { return m_message; }

private:
    std::string m_file;
    int m_line, m_column;
    std::string m_message;
};

// Reads and checks one file (its form and types of values; what clashes
// with the symbol table is found when it is registered). Throws
// VocabularyFileError.
korvax::service::VocabularyFile ReadVocabularyFile(const std::string &path);

// Registers the files in order, all of each or nothing of it: a refused
// file throws VocabularyFileError at the refused entry, after removing
// every addition (the files before it included).
void RegisterVocabularies(const std::vector<korvax::service::VocabularyFile> &files);

} // namespace korvaxproject

#endif
