// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/vocabularyfiles.h"

#include "scrivet/analyzer/librarytext.h"

#include "korvax/project/vocabularyfile.h"

#include <algorithm>

namespace sv = korvax::service;

// Reads vocabulary files and merges them into a project. A file that fails to parse is skipped and
// the rest are still read, with the first failure's text kept for the caller.
std::vector<sv::VocabularyFile> ReadVocabularyFiles(const QStringList &paths, QString &error)
{
    error.clear();
    std::vector<sv::VocabularyFile> files;
    for (const QString &path : paths) {
        try {
            files.push_back(korvaxproject::ReadVocabularyFile(ToLibrary(path)));
        } catch (const korvaxproject::VocabularyFileError &e) {
            if (error.isEmpty())
                error = DisplayText(e.what());
        }
    }
    return files;
}

void AddVocabularyFiles(sv::Project &project, const std::vector<sv::VocabularyFile> &files)
{
    // Paths are compared in normalised form, so two spellings of one file count as one. The search
    // sees files added by earlier rounds, so a file listed twice is added once.
    const auto named = [&](const sv::VocabularyFile &file) {
        const std::string path = sv::AI_CLanguageService::NormalPath(file.path);
        return std::any_of(project.vocabulary.begin(), project.vocabulary.end(),
                           [&](const sv::VocabularyFile &own) {
                               return sv::AI_CLanguageService::NormalPath(own.path) == path;
                           });
    };
    for (const sv::VocabularyFile &file : files)
        if (!named(file))
            project.vocabulary.push_back(file);
}
