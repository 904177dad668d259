// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_LIVE_LANGUAGECLIENT_H
#define SCRIVET_ANALYZER_LIVE_LANGUAGECLIENT_H

#include "scrivet/analyzer/options/constantentry.h"

#include "korvax/service/service.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

// The editor's side of the language service: the open scripts' texts go in
// (paths as the editor names them, texts as their bytes), the diagnostics
// of every analysis come back on the interface thread. The service analyses
// on its one worker under the library's StateLock, so it never runs
// beside the Analyze command; a newer text supersedes an older analysis.
// Owns the service.
class CLanguageClient : public QObject
{
    Q_OBJECT

public:
    // The built-in vocabulary must be registered first.
    explicit CLanguageClient(QObject *parent = nullptr);
    // Stops the service's worker after the analysis it runs.
    ~CLanguageClient() override;

    korvax::service::AI_CLanguageService &service() { return *m_service; }
    const korvax::service::AI_CLanguageService &service() const { return *m_service; }

    // The analyzer options, for scripts that no project file covers (a
    // project file's strategy is analysed as it says, as Analyze does); the
    // vocabulary files that can be read serve every script, after those of
    // its project file.
    void setOptions(const AI_GameSettings &settings, const QStringList &extraFiles,
                    const QList<CConstantEntry> &constants, bool expand,
                    const QStringList &vocabularyFiles = {});
    const AI_GameSettings &gameSettings() const { return m_settings; }

    // An open script's text, which every analysis reads for that file.
    // Opening an open script, or changing one not open, is one text more.
    void setText(const QString &path, std::string_view bytes);
    void close(const QString &path);
    bool isOpen(const QString &path) const { return m_versions.contains(path); }
    // Analyses the script's strategy again (after a save).
    void reanalyze(const QString &path);

    // The latest diagnostics of a file, and every file that has some.
    std::vector<korvax::service::Diagnostic> diagnostics(const QString &path) const;
    QStringList filesWithDiagnostics() const;
    // Forgets the diagnostics of the files (when no script is open).
    void forgetDiagnostics();

    // The service's name for a path, and the editor's for the service's.
    static std::string ServicePath(const QString &path);
    static QString EditorPath(const std::string &path);

signals:
    // An analysis reported on the file (possibly that it is clean).
    void diagnosticsChanged(const QString &path);

private:
    void publish(const QString &path, std::vector<korvax::service::Diagnostic> diagnostics);

    AI_GameSettings m_settings = AI_gsSettings;
    QHash<QString, int> m_versions;
    QHash<QString, std::vector<korvax::service::Diagnostic>> m_diagnostics;
    // The options' vocabulary files as read, for the service's worker too,
    // which adds them to each project file it reads.
    mutable std::mutex m_vocabularyMutex;
    std::shared_ptr<const std::vector<korvax::service::VocabularyFile>> m_vocabulary;
    // Declared last, so destroyed first: its worker reports to the above.
    std::unique_ptr<korvax::service::AI_CLanguageService> m_service;
};

#endif
