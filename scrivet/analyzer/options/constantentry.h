// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_OPTIONS_CONSTANTENTRY_H
#define SCRIVET_ANALYZER_OPTIONS_CONSTANTENTRY_H

#include <QString>

// One extra constant of the analyzer options: defined before every analysed
// script is read.
struct CConstantEntry
{
    QString name;
    int value = 0;

    bool operator==(const CConstantEntry &) const = default;
};

#endif
