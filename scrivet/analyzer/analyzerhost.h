// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_ANALYZERHOST_H
#define SCRIVET_ANALYZER_ANALYZERHOST_H

#include "korvax/symbols/gamesettings.h"
#include "scrivet/analyzer/options/constantentry.h"

#include <QList>
#include <QString>
#include <QStringList>

class CScrivetDoc;
class CScrivetView;
class QWidget;

// What the analyzer front end needs from the editor around it: its settings,
// the open documents, messages to the user. The application implements it;
// the analyzer never reaches up past this interface.
class CAnalyzerHost
{
public:
    virtual ~CAnalyzerHost() = default;

    virtual const AI_GameSettings &gameSettings() const = 0;
    virtual void setGameSettings(const AI_GameSettings &settings) = 0;
    virtual const QStringList &extraFiles() const = 0;
    virtual void setExtraFiles(const QStringList &files) = 0;
    virtual const QList<CConstantEntry> &extraConstants() const = 0;
    virtual void setExtraConstants(const QList<CConstantEntry> &constants) = 0;
    virtual bool saveOnAnalyze() const = 0;
    virtual void setSaveOnAnalyze(bool on) = 0;
    virtual bool expandBlocks() const = 0;
    virtual void setExpandBlocks(bool on) = 0;
    // The vocabulary files every analysis registers, after those of the
    // script's project file (a file both name is registered once).
    virtual const QStringList &vocabularyFiles() const = 0;
    virtual void setVocabularyFiles(const QStringList &files) = 0;

    // A string-table text holds at most one "%s"; it is replaced by the
    // argument as plain text (never used as a format).
    virtual void ShowError(int nID, const QString &argument = QString()) const = 0;
    // ShowError with a text already filled in.
    virtual void ShowErrorText(const QString &text) const = 0;
    // Shows the message on the status bar at once, even inside a long call.
    virtual void SetStatus(int nID, const QString &argument = QString()) const = 0;

    // The open script documents, oldest first, and the active one (null
    // when none is open).
    virtual QList<CScrivetDoc *> documents() const = 0;
    virtual CScrivetDoc *activeDocument() const = 0;
    // The window the analyzer's dialogs belong to.
    virtual QWidget *dialogParent() const = 0;
    // The open document whose path equals path exactly; otherwise the file
    // opened as a new visible document; null when it cannot be opened (the
    // user has then been told why).
    virtual CScrivetDoc *FindOrOpenDocument(const QString &path) = 0;
    // Activates the window of the document's first view and returns that
    // view; null for a null document.
    virtual CScrivetView *ShowDocument(CScrivetDoc *document) = 0;

protected:
    CAnalyzerHost() = default;
    CAnalyzerHost(const CAnalyzerHost &) = default;
    CAnalyzerHost &operator=(const CAnalyzerHost &) = default;
};

#endif
