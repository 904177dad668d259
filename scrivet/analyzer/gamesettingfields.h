// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_GAMESETTINGFIELDS_H
#define SCRIVET_ANALYZER_GAMESETTINGFIELDS_H

#include "korvax/symbols/gamesettings.h"

#include <QString>
#include <QStringList>

#include <array>

// The twelve game settings as the options and the results show them, in
// the order they are shown. A flag is a check box showing "No" or "Yes";
// every other setting is a list whose value is the index of its choice.
struct CGameSettingField
{
    QString label;
    int AI_GameSettings::*member;
    bool isFlag;
    QStringList choices; // for a flag, the texts of 0 and 1
};

const std::array<CGameSettingField, 12> &GameSettingFields();

// The text of a value: its choice, or empty when the value has none.
QString GameSettingText(const CGameSettingField &field, int value);

// "No" or "Yes" for a flag's value; empty for any other value.
QString YesNoText(int value);

#endif
