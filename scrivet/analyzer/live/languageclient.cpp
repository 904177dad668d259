// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/live/languageclient.h"

#include "scrivet/analyzer/librarytext.h"
#include "scrivet/analyzer/vocabularyfiles.h"

#include "korvax/project/projectfile.h"

#include <QMetaObject>
#include <QPointer>

namespace sv = korvax::service;

CLanguageClient::CLanguageClient(QObject *parent)
    : QObject(parent)
{
    sv::ServiceOptions options;
    // The editor waits for the pause in typing itself.
    options.debounceMilliseconds = 0;
    // A script in a folder with a project file is analysed as the checker
    // and the language server analyse it, with the options' vocabulary
    // files after its own.
    m_vocabulary = std::make_shared<const std::vector<sv::VocabularyFile>>();
    // Runs on the service's worker, while setOptions may replace m_vocabulary on the interface
    // thread. m_vocabulary must therefore point to a list, if an empty one, before the service
    // exists.
    options.loadProject = [this](const std::string &path, std::string &error) {
        std::optional<sv::Project> project = korvaxproject::ReadProjectFile(path, error);
        if (project) {
            std::shared_ptr<const std::vector<sv::VocabularyFile>> vocabulary;
            {
                // Held only to copy the pointer. The list behind it is const and never altered, so
                // it can be read after the lock is released, even if setOptions has put in a new
                // one by then.
                const std::lock_guard<std::mutex> lock(m_vocabularyMutex);
                vocabulary = m_vocabulary;
            }
            AddVocabularyFiles(*project, *vocabulary);
        }
        return project;
    };
    // The path and the list are copied into the queued call, as the worker's references need not
    // last until it runs. With this as the context object, Qt drops calls still waiting when the
    // client is destroyed.
    options.publish = [this](const std::string &file, int,
                             const std::vector<sv::Diagnostic> &diagnostics) {
        // On the worker: hand a copy to the interface thread.
        QMetaObject::invokeMethod(
            this, [this, path = EditorPath(file), list = diagnostics]() mutable {
                publish(path, std::move(list));
            },
            Qt::QueuedConnection);
    };
    // Created last, since both callbacks use members of this object.
    m_service = std::make_unique<sv::AI_CLanguageService>(std::move(options));
}

CLanguageClient::~CLanguageClient()
{
    // Stops the worker while the mutex, the vocabulary and the QObject that its callbacks use
    // still exist.
    m_service.reset();
}

std::string CLanguageClient::ServicePath(const QString &path)
{
    return sv::AI_CLanguageService::NormalPath(ToLibrary(path));
}

QString CLanguageClient::EditorPath(const std::string &path)
{
    return FromLibrary(path);
}

void CLanguageClient::setOptions(const AI_GameSettings &settings, const QStringList &extraFiles,
                                 const QList<CConstantEntry> &constants, bool expand,
                                 const QStringList &vocabularyFiles)
{
    // A file that cannot be read is left out here; Analyze names its fault.
    QString error;
    // The files are read before the lock is taken, so slow reading does not hold up the worker.
    auto vocabulary = std::make_shared<const std::vector<sv::VocabularyFile>>(
        ReadVocabularyFiles(vocabularyFiles, error));
    {
        const std::lock_guard<std::mutex> lock(m_vocabularyMutex);
        m_vocabulary = vocabulary;
    }
    m_settings = settings;
    // Built afresh from the arguments, so constants and extra files of an earlier call do not
    // linger.
    sv::Project defaults;
    defaults.settings = settings;
    defaults.expand = expand;
    for (const QString &file : extraFiles)
        defaults.extraFiles.push_back(ServicePath(file));
    for (const CConstantEntry &entry : constants)
        defaults.constants.emplace_back(ToLibrary(entry.name), entry.value);
    defaults.vocabulary = *vocabulary;
    m_service->SetDefaults(defaults);
}

void CLanguageClient::setText(const QString &path, std::string_view bytes)
{
    // The service gets its own spelling of the path, while m_versions is keyed by the editor's.
    // Callers must therefore name a script the same way in setText, close and isOpen.
    const std::string file = ServicePath(path);
    std::string text(bytes);
    auto version = m_versions.find(path);
    if (version == m_versions.end()) {
        m_versions.insert(path, 1);
        m_service->Open(file, std::move(text), 1);
        return;
    }
    ++*version;
    // The edit has no range and carries the whole text. Versions rise by one per text: Open sends
    // 1, the next two changes send 2 and 3.
    m_service->Change(file, {sv::TextEdit{std::nullopt, std::move(text)}}, *version);
}

void CLanguageClient::close(const QString &path)
{
    // remove() tells whether the script was open, so closing one twice does nothing. A script
    // opened again starts at version 1.
    if (m_versions.remove(path))
        m_service->Close(ServicePath(path));
}

void CLanguageClient::reanalyze(const QString &path)
{
    m_service->Reanalyze(ServicePath(path));
}

void CLanguageClient::publish(const QString &path, std::vector<sv::Diagnostic> diagnostics)
{
    // A file without diagnostics gets no entry, which keeps filesWithDiagnostics to files that
    // have some. The signal goes out either way, so that views can drop their old marks.
    if (diagnostics.empty())
        m_diagnostics.remove(path);
    else
        m_diagnostics.insert(path, std::move(diagnostics));
    emit diagnosticsChanged(path);
}

std::vector<sv::Diagnostic> CLanguageClient::diagnostics(const QString &path) const
{
    return m_diagnostics.value(path);
}

QStringList CLanguageClient::filesWithDiagnostics() const
{
    QStringList files = m_diagnostics.keys();
    // QHash gives its keys in no fixed order; sorting makes the result repeatable.
    files.sort();
    return files;
}

void CLanguageClient::forgetDiagnostics()
{
    // No diagnosticsChanged is emitted here, so a caller must refresh its own views.
    m_diagnostics.clear();
}
