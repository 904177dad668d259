// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/options/gamesettingspage.h"

#include "scrivet/analyzer/gamesettingfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

// For field i exactly one of m_checks[i] and m_lists[i] is created and the other stays null;
// fillControls() and storeControls() tell the two kinds apart by that null. Both arrays have
// twelve slots, so the field table must not grow beyond twelve without them.
CGameSettingsPage::CGameSettingsPage(QWidget *parent)
    : CPropertyPage(QStringLiteral("Game Settings"), parent)
{
    const auto &fields = GameSettingFields();
    auto *layout = new QFormLayout(this);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const CGameSettingField &field = fields[i];
        if (field.isFlag) {
            m_settings.*field.member = 0;
            m_checks[i] = new QCheckBox(field.label, this);
            m_checks[i]->setObjectName(field.label);
            layout->addRow(m_checks[i]);
        } else {
            // -1 stands for no selection, as QComboBox itself has it, so the starting values agree
            // with the empty controls.
            m_settings.*field.member = -1;
            m_lists[i] = new QComboBox(this);
            m_lists[i]->setObjectName(field.label);
            m_lists[i]->addItems(field.choices);
            // Must follow addItems(), because a combo box selects its first item when it is filled
            // from empty.
            m_lists[i]->setCurrentIndex(-1);
            layout->addRow(field.label, m_lists[i]);
        }
    }
}

void CGameSettingsPage::fillControls()
{
    const auto &fields = GameSettingFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Any value but 0 checks a flag's box. For a list of four choices, 0 to 3 select an item,
        // while -1 and 4 select none.
        const int value = m_settings.*fields[i].member;
        if (m_checks[i])
            m_checks[i]->setChecked(value != 0);
        else
            m_lists[i]->setCurrentIndex(value >= 0 && value < m_lists[i]->count() ? value : -1);
    }
}

bool CGameSettingsPage::storeControls()
{
    const auto &fields = GameSettingFields();
    // What was shown is what gets stored: a flag of 5 comes back as 1, and an index beyond its
    // list as -1.
    for (std::size_t i = 0; i < fields.size(); ++i)
        m_settings.*fields[i].member = m_checks[i] ? int(m_checks[i]->isChecked())
                                                   : m_lists[i]->currentIndex();
    return true;
}
