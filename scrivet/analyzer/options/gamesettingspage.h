// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_OPTIONS_GAMESETTINGSPAGE_H
#define SCRIVET_ANALYZER_OPTIONS_GAMESETTINGSPAGE_H

#include "scrivet/widgets/propertypage.h"

#include "korvax/symbols/gamesettings.h"

#include <array>

class QCheckBox;
class QComboBox;

// "Game Settings": a check box per flag and a drop-down list per other
// setting, working on a copy of the twelve settings. A value that is not an
// index of its list shows no selection, and such a list stores -1. Owns its
// controls.
class CGameSettingsPage : public CPropertyPage
{
    Q_OBJECT
public:
    explicit CGameSettingsPage(QWidget *parent = nullptr);

    void setSettings(const AI_GameSettings &settings) { m_settings = settings; }
    const AI_GameSettings &settings() const { return m_settings; }

    bool storeControls() override;

protected:
    void fillControls() override;

private:
    AI_GameSettings m_settings {};
    // One of the two per field, in the order of GameSettingFields().
    std::array<QCheckBox *, 12> m_checks {};
    std::array<QComboBox *, 12> m_lists {};
};

#endif
