// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_LIVE_VOCABULARYREFERENCE_H
#define SCRIVET_ANALYZER_LIVE_VOCABULARYREFERENCE_H

#include "korvax/service/service.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// The built-in vocabulary reference: every keyword, fact, action, define and
// parameter symbol with its signature, parameter types and accepted values,
// in the texts that hovering the name shows. The search box narrows the
// list to the names that hold the text (or whose description does); the
// selected name's text shows beside it. A window of its own that stays open
// beside the scripts. Owns its controls and its copy of the entries.
class CVocabularyReference : public QDialog
{
    Q_OBJECT

public:
    explicit CVocabularyReference(std::vector<korvax::service::ReferenceEntry> entries,
                                  QWidget *parent = nullptr);

    // Shows the window at the name (the nearest one that begins with it,
    // when no name is exactly it); an empty name keeps the selection.
    void showKeyword(const QString &name);

    // How many names and keywords it lists.
    std::size_t entryCount() const { return m_entries.size(); }
    QLineEdit *searchBox() const { return m_search; }
    QListWidget *names() const { return m_names; }
    QPlainTextEdit *description() const { return m_text; }

private:
    void filter(const QString &text);
    void showCurrent();

    std::vector<korvax::service::ReferenceEntry> m_entries;
    QLineEdit *m_search;
    QListWidget *m_names;
    QPlainTextEdit *m_text;
};

#endif
