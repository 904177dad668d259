// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_LIBRARYTEXT_H
#define SCRIVET_ANALYZER_LIBRARYTEXT_H

#include <QString>

#include <filesystem>
#include <string>

// The analyzer library speaks in 8-bit strings: file names as the file
// system spells them, symbol names as typed. These convert at the border
// the way file names are converted, so a name survives the round trip.
QString FromLibrary(const std::string &text);
std::string ToLibrary(const QString &text);

// A message of the library for the user: UTF-8 when it is valid UTF-8,
// otherwise each byte as Latin-1, as script files are shown.
QString DisplayText(const char *text);
QString DisplayText(const std::string &text);

// The path to open a file through the standard library.
std::filesystem::path FileSystemPath(const QString &path);

#endif
