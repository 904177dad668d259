// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/options/analyzerpage.h"

#include <QCheckBox>
#include <QVBoxLayout>

CAnalyzerPage::CAnalyzerPage(QWidget *parent)
    : CPropertyPage(QStringLiteral("Analyzer"), parent)
    , m_saveOnAnalyze(new QCheckBox(QStringLiteral("Save all open documents on analyze"), this))
    , m_expandBlocks(new QCheckBox(QStringLiteral("Expand conditional loading blocks"), this))
{
    m_saveOnAnalyze->setObjectName(QStringLiteral("saveOnAnalyze"));
    m_expandBlocks->setObjectName(QStringLiteral("expandBlocks"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_saveOnAnalyze);
    layout->addWidget(m_expandBlocks);
    // The stretch takes the spare height, which keeps the two boxes together at the top.
    layout->addStretch();
}

// Copies the members into the boxes. No signal of the boxes is connected here, so a click changes
// no member until storeControls() runs.
void CAnalyzerPage::fillControls()
{
    m_saveOnAnalyze->setChecked(m_bSaveOnAnalyze);
    m_expandBlocks->setChecked(m_bExpandBlocks);
}

bool CAnalyzerPage::storeControls()
{
    m_bSaveOnAnalyze = m_saveOnAnalyze->isChecked();
    m_bExpandBlocks = m_expandBlocks->isChecked();
    // A check box has no invalid state, so there is nothing to refuse.
    return true;
}
