// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_VOCABULARYFILES_H
#define SCRIVET_ANALYZER_VOCABULARYFILES_H

// The analyzer options' vocabulary files, which Analyze and the background
// analysis register besides those of a script's project file.

#include "korvax/service/service.h"

#include <QString>
#include <QStringList>

#include <vector>

// Every file of paths that can be read, in order; the first fault's text
// (file, line, column and what is wrong) in error, empty when there is none.
std::vector<korvax::service::VocabularyFile> ReadVocabularyFiles(const QStringList &paths,
                                                                 QString &error);

// Appends to the project's vocabulary, after its own files, each of files
// that it does not name already.
void AddVocabularyFiles(korvax::service::Project &project,
                        const std::vector<korvax::service::VocabularyFile> &files);

#endif
