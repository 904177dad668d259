// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_APP_SCRIVETAPP_H
#define SCRIVET_APP_SCRIVETAPP_H

#include "scrivet/analyzer/analyzerhost.h"
#include "scrivet/editor/editoroptions.h"
#include "scrivet/editor/tokenformat.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CAnalyzeCommand;
class CLanguageAssist;
class CMainFrame;
class CProfileStore;
class CScrivetDoc;
class CScrivetView;
class QPrinter;

// Where a script of the last session stood: its caret (a position in its
// text) and the first line its window showed.
struct CSessionPlace
{
    long caret = 0;
    long firstLine = 0;
};

// The editor's application object, beside the QApplication: every setting of
// the editor and of the analyzer front end with its persistence, the services
// the other parts of the editor call, and the application-wide commands.
// Owns its settings, the printer set-up, the Analyze command and the main frame (which owns the
// documents and their windows).
class CScrivetApp : public QObject, public CAnalyzerHost
{
    Q_OBJECT

public:
    // Length of the recent-file list.
    static constexpr int RecentFileCount = 4;

    explicit CScrivetApp(QObject *parent = nullptr);
    ~CScrivetApp() override;

    // The one application object; null before it is made and after it is gone.
    static CScrivetApp *instance();

    // Start-up: the library's vocabulary, the defaults, LoadSettings, the main
    // frame, then the files named (a new empty script when none is named).
    // false when the editor cannot start.
    bool InitInstance(const QStringList &files);
    // Exit: AI_DeleteAll, RemoveListKeys, SaveSettings, the recent files.
    void ExitInstance();

    // Settings persistence, through QSettings("Vantrell", "scrivet").
    void SetDefaults();
    void LoadSettings();
    void SaveSettings();
    // Deletes the stored extra files, vocabulary files and every stored
    // constant section, so that SaveSettings leaves the lists exactly as long
    // as in memory.
    void RemoveListKeys() const;

    // Services. A string-table text holds at most one "%s"; it is replaced by
    // the argument as plain text (never used as a format).
    void ShowError(int nID, const QString &argument = QString()) const override;
    void SetStatus(int nID, const QString &argument = QString()) const override;
    void ShowErrorText(const QString &text) const override;
    // The open document whose path equals path exactly (case-sensitive);
    // otherwise the file opened as a new visible document; null when it
    // cannot be opened (the user has then been told why).
    CScrivetDoc *FindOrOpenDocument(const QString &path) override;
    // The open script of that file; null when none.
    CScrivetDoc *FindDocument(const QString &path) const;
    // Activates the window of the document's first view (maximised) and
    // returns that view; null for a null document.
    CScrivetView *ShowDocument(CScrivetDoc *document) override;

    CMainFrame *mainFrame() const;
    // The Analyze command (F4), from InitInstance to ExitInstance.
    CAnalyzeCommand &analyzeCommand() const;
    // The open script documents, oldest first.
    QList<CScrivetDoc *> documents() const override;
    CScrivetDoc *activeDocument() const override;
    QWidget *dialogParent() const override;
    // The printer set up by Print Setup and used by Print and Print Preview.
    QPrinter *printer() const;

    // Editor options (applied by the views, edited by the Settings command).
    const EditorOptions &editorOptions() const { return m_editorOptions; }
    void setEditorOptions(const EditorOptions &options)
    {
        m_editorOptions = options;
        emit editorOptionsChanged();
    }

    // The eight token formats, indexed by FormatElement.
    const TokenFormats &tokenFormats() const { return m_tokenFormats; }
    void setTokenFormats(const TokenFormats &formats) { m_tokenFormats = formats; }

    // Stores new options and formats and brings the open scripts up to date
    // as far as something changed.
    void applyEditorSettings(const EditorOptions &options, const TokenFormats &formats);

    // Analyzer front-end settings.
    const AI_GameSettings &gameSettings() const override { return m_gameSettings; }
    void setGameSettings(const AI_GameSettings &settings) override
    {
        m_gameSettings = settings;
        emit analyzerOptionsChanged();
    }
    const QStringList &extraFiles() const override { return m_extraFiles; }
    void setExtraFiles(const QStringList &files) override
    {
        m_extraFiles = files;
        emit analyzerOptionsChanged();
    }
    const QList<CConstantEntry> &extraConstants() const override { return m_extraConstants; }
    void setExtraConstants(const QList<CConstantEntry> &constants) override
    {
        m_extraConstants = constants;
        emit analyzerOptionsChanged();
    }
    const QStringList &vocabularyFiles() const override { return m_vocabularyFiles; }
    void setVocabularyFiles(const QStringList &files) override
    {
        m_vocabularyFiles = files;
        emit analyzerOptionsChanged();
    }
    bool saveOnAnalyze() const override { return m_saveOnAnalyze; }
    void setSaveOnAnalyze(bool on) override { m_saveOnAnalyze = on; }
    bool expandBlocks() const override { return m_expandBlocks; }
    void setExpandBlocks(bool on) override
    {
        m_expandBlocks = on;
        emit analyzerOptionsChanged();
    }

    // Most recently opened files first, at most RecentFileCount.
    const QStringList &recentFiles() const { return m_recentFiles; }
    void addRecentFile(const QString &path);
    void removeRecentFile(const QString &path);
    void LoadRecentFiles();
    void SaveRecentFiles() const;

    // The session: the scripts open at exit (when the Reopen Scripts switch
    // is on) with each one's caret and scroll place and the active one, the
    // main window's geometry and the Problems panel's height, restored at
    // the next start.
    void SaveSession() const;
    QStringList sessionScripts() const;
    // One per session script, in the same order.
    QList<CSessionPlace> sessionPlaces() const;
    QString sessionActiveScript() const;
    QByteArray sessionGeometry() const;
    // 0 when none is stored.
    int sessionProblemsHeight() const;

    // The language help of the open scripts, from InitInstance to
    // ExitInstance.
    CLanguageAssist *languageAssist() const { return m_languageAssist.get(); }

signals:
    void recentFilesChanged();
    void editorOptionsChanged();
    // Game settings, extra files, extra constants, vocabulary files or the
    // expand switch.
    void analyzerOptionsChanged();

private:
    // Every section but the first-run mark, loaded or saved.
    void transferSettings(CProfileStore &store, bool saving);
    void restoreSessionPlaces();

    EditorOptions m_editorOptions;
    TokenFormats m_tokenFormats;
    AI_GameSettings m_gameSettings{};
    QStringList m_extraFiles;
    QList<CConstantEntry> m_extraConstants;
    QStringList m_vocabularyFiles;
    bool m_saveOnAnalyze = true;
    bool m_expandBlocks = true;
    QStringList m_recentFiles;

    mutable std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<CAnalyzeCommand> m_analyzeCommand;
    std::unique_ptr<CLanguageAssist> m_languageAssist;
    std::unique_ptr<CMainFrame> m_mainFrame;
};

#endif
