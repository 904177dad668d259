// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/gamesettingfields.h"

namespace {

CGameSettingField FieldOf(const AI_GameSettingInfo &info)
{
    CGameSettingField field {QString::fromUtf8(info.pszLabel), info.pMember, info.bFlag, {}};
    // The choices keep the table's order, because a setting's value is used as the index into
    // them.
    for (int i = 0; i < info.nTexts; ++i)
        field.choices.append(QString::fromUtf8(info.ppszTexts[i]));
    return field;
}

} // namespace

const std::array<CGameSettingField, 12> &GameSettingFields()
{
    // Built on the first call and then shared, so the returned reference stays valid for later
    // callers.
    static const std::array<CGameSettingField, 12> fields = [] {
        std::array<CGameSettingField, 12> shown;
        for (std::size_t i = 0; i < shown.size(); ++i)
            shown[i] = FieldOf(AI_GameSettingTable()[AI_kGameSettingShownOrder[i]]);
        return shown;
    }();
    return fields;
}

QString GameSettingText(const CGameSettingField &field, int value)
{
    return value >= 0 && value < field.choices.size() ? field.choices.at(value) : QString();
}

QString YesNoText(int value)
{
    // Takes its texts from the first setting shown, so that one must stay a flag.
    return GameSettingText(GameSettingFields().front(), value);
}
