// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_RESULTS_PRETTYPRINTWRITER_H
#define SCRIVET_ANALYZER_RESULTS_PRETTYPRINTWRITER_H

#include "korvax/model/model.h"

#include <QString>

#include <cstdint>

class CAnalyzerHost;
class QWidget;

// Asks for a file name (offering defaultName) and writes object's pretty
// print there, from the file's beginning. Nothing happens when the user
// cancels.
void PrettyPrintToChosenFile(CAnalyzerHost &app, QWidget *parent, const QString &defaultName,
                             const AI_CObject &object);

// Writes object's pretty print to path, replacing what the file held.
// Returns false, after telling the user, when the file cannot be written or
// the copy would be larger than limit bytes (then nothing is kept).
bool PrettyPrintToFile(CAnalyzerHost &app, const QString &path, const AI_CObject &object,
                       std::uint64_t limit = AI_kPrettyPrintLimit);

#endif
