#ifndef SCRIVET_APP_LANGUAGEASSIST_H
#define SCRIVET_APP_LANGUAGEASSIST_H

#include "scrivet/editor/scriptassist.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>

class CLanguageClient;
class CMainFrame;
class CProblemsPanel;
class CScrivetApp;
class CScrivetDoc;
class CScrivetView;
class CVocabularyReference;
class QDockWidget;
class QTimer;

// The language service in the editor: every open script's text goes to the
// service half a second after typing stops and at every save; what the
// analyses find comes back to the views (squiggles, margin markers), to the
// Problems panel and to the status bar's count. It answers the views'
// questions (completion, hover, signatures, definitions) from the service,
// takes the user to a definition or a problem, and opens the vocabulary
// reference. Each part follows its editor option. Owns the client, the
// panel's dock and the reference window; the frame outlives it.
class CLanguageAssist : public QObject, public CScriptAssist
{
    Q_OBJECT

public:
    // How long the text rests before it is analysed.
    static constexpr int IdleMilliseconds = 500;

    CLanguageAssist(CScrivetApp &app, CMainFrame &frame);
    ~CLanguageAssist() override;

    CLanguageClient &client() const { return *m_client; }
    CProblemsPanel *problemsPanel() const { return m_panel; }
    QDockWidget *problemsDock() const { return m_dock; }
    // The reference window, once it has been opened.
    CVocabularyReference *reference() const;
    void showReference(const QString &keyword);

    QList<CCompletionEntry> complete(CScrivetDoc *document, CTextPosition at) override;
    QString hover(CScrivetDoc *document, CTextPosition at) override;
    std::optional<CSignatureHint> signature(CScrivetDoc *document, CTextPosition at) override;
    std::optional<CDefinitionTarget> definition(CScrivetDoc *document, CTextPosition at) override;

private:
    struct Tracked
    {
        QTimer *idle = nullptr;
        bool dirty = false;
        QString path; // as the service knows it; empty: not given to it
        QString untitled; // the path while the script has no file
    };

    void documentAdded(CScrivetDoc *document);
    void documentRemoved(CScrivetDoc *document);
    void viewCreated(CScrivetView *view);
    // Gives the service the document's text now when it has changed.
    void flush(CScrivetDoc *document);
    void send(CScrivetDoc *document);
    void diagnosticsChanged(const QString &path);
    void showDiagnostics(CScrivetDoc *document);
    void optionsChanged();
    void updateCount();
    void open(const CDefinitionTarget &target);
    bool enabled() const;

    CScrivetApp &m_app;
    CMainFrame &m_frame;
    std::unique_ptr<CLanguageClient> m_client;
    QDockWidget *m_dock;
    CProblemsPanel *m_panel;
    QPointer<CVocabularyReference> m_reference;
    QHash<CScrivetDoc *, Tracked> m_documents;
};

#endif
