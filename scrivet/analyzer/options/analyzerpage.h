// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_OPTIONS_ANALYZERPAGE_H
#define SCRIVET_ANALYZER_OPTIONS_ANALYZERPAGE_H

#include "scrivet/widgets/propertypage.h"

class QCheckBox;

// "Analyzer": the two switches of the Analyze command, on copies. Owns its
// controls.
class CAnalyzerPage : public CPropertyPage
{
    Q_OBJECT
public:
    explicit CAnalyzerPage(QWidget *parent = nullptr);

    // Changes the member only; the box follows at the next fillControls().
    void setSaveOnAnalyze(bool on) { m_bSaveOnAnalyze = on; }
    // Returns the stored value. A box clicked since the last storeControls() is not reflected yet.
    bool saveOnAnalyze() const { return m_bSaveOnAnalyze; }
    void setExpandBlocks(bool on) { m_bExpandBlocks = on; }
    bool expandBlocks() const { return m_bExpandBlocks; }

    bool storeControls() override;

protected:
    void fillControls() override;

private:
    bool m_bSaveOnAnalyze = false;
    bool m_bExpandBlocks = false;
    // Created with the page as parent, so Qt deletes both boxes along with it.
    QCheckBox *m_saveOnAnalyze;
    QCheckBox *m_expandBlocks;
};

#endif
