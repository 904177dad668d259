// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_APP_FINDREPLACEDIALOG_H
#define SCRIVET_APP_FINDREPLACEDIALOG_H

#include "scrivet/editor/scrivetview.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The modeless Find and Replace dialog; its Replace controls show only in
// replace mode. It works on the view that the target function gives when a
// button is pressed. Owns its controls.
class CFindReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    using Target = std::function<CScrivetView *()>;

    explicit CFindReplaceDialog(Target target, QWidget *parent = nullptr);

    // Shows the dialog in find or replace mode, primed with text.
    void start(bool replace, const QString &text);
    FindRequest request() const;

signals:
    // A search ended without a match.
    void notFound(const QString &text);
    // Replace All changed count matches.
    void replacedAll(int count);

private:
    void onFindNext();
    void onReplace();
    void onReplaceAll();
    void updateButtons();

    Target m_target;
    QLineEdit *m_findEdit;
    QLineEdit *m_replaceEdit;
    QWidget *m_replaceLabel;
    QCheckBox *m_wholeWord;
    QCheckBox *m_matchCase;
    QCheckBox *m_searchUp;
    QPushButton *m_findButton;
    QPushButton *m_replaceButton;
    QPushButton *m_replaceAllButton;
};

#endif
