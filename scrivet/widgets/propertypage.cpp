// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/widgets/propertypage.h"

// Runs the derived page's fillControls from the first show event; m_filled keeps later shows from
// overwriting the user's edits.
CPropertyPage::CPropertyPage(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
{
}

void CPropertyPage::showEvent(QShowEvent *event)
{
    if (!m_filled) {
        m_filled = true;
        fillControls();
    }
    QWidget::showEvent(event);
}
