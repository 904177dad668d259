// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/app/scrivetapp.h"

#include "korvax/service/service.h"
#include "korvax/symbols/symbols.h"
#include "scrivet/analyzer/analyzecommand.h"
#include "scrivet/app/languageassist.h"
#include "scrivet/app/mainframe.h"
#include "scrivet/app/toolscommands.h"
#include "scrivet/editor/builtinnames.h"
#include "scrivet/editor/safesave.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"
#include "scrivet/res/strings.h"
#include "scrivet/widgets/messagebox.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrinter>
#include <QStatusBar>

#include <Qsci/qsciprinter.h>

namespace {

// Runs the editor from start-up to exit around a single application object, which other code
// reaches through instance(). InitInstance loads the stored settings, builds the Analyze command,
// the main frame and the language help in that order, and then opens scripts; ExitInstance takes
// the helpers down and stores the settings and the session. Until InitInstance has made the main
// frame, document lookups give null or an empty list and SetStatus does nothing.
CScrivetApp *TheApp = nullptr;

constexpr double PrintMarginInches = 0.5;

} // namespace

// SetDefaults gives the settings usable values even before InitInstance runs.
CScrivetApp::CScrivetApp(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT(!TheApp);
    TheApp = this;
    SetDefaults();
}

// The language help was built on a reference to the main frame, so it goes first. The global
// pointer is cleared last, which keeps instance() working while the members are torn down.
CScrivetApp::~CScrivetApp()
{
    m_languageAssist.reset();
    m_mainFrame.reset();
    m_analyzeCommand.reset();
    TheApp = nullptr;
}

CScrivetApp *CScrivetApp::instance()
{
    return TheApp;
}

bool CScrivetApp::InitInstance(const QStringList &files)
{
    AI_AddBuiltins();
    CaptureBuiltinNames();

    LoadRecentFiles();
    // LoadSettings returns without changing anything when no settings were ever saved, so the
    // defaults have to be in place before it.
    SetDefaults();
    LoadSettings();

    m_analyzeCommand = std::make_unique<CAnalyzeCommand>(*this);
    m_mainFrame = std::make_unique<CMainFrame>();
    InstallToolsCommands(*this, *m_mainFrame);
    m_languageAssist = std::make_unique<CLanguageAssist>(*this, *m_mainFrame);
    const QByteArray geometry = sessionGeometry();
    if (!geometry.isEmpty())
        m_mainFrame->restoreGeometry(geometry);

    // With no file named, the scripts of the last session that are still
    // there open again; a new empty script when there is none.
    QStringList wanted = files;
    const bool restoring = wanted.isEmpty() && m_editorOptions.reopenScripts;
    if (restoring) {
        const QStringList scripts = sessionScripts();
        for (const QString &script : scripts) {
            if (QFileInfo(script).isFile())
                wanted.append(script);
        }
    }
    // A file a save in place left cut (the editor was killed meanwhile)
    // opens too: opening it offers its safety copy back.
    for (const QString &cut : UnfinishedSaves()) {
        if (!wanted.contains(cut))
            wanted.append(cut);
    }
    bool opened = false;
    for (const QString &file : std::as_const(wanted)) {
        // A file listed twice is found open the second time and only shown again. Each script is
        // activated in turn, so the last one opened ends up active.
        if (CScrivetDoc *document = FindOrOpenDocument(file)) {
            ShowDocument(document);
            opened = true;
        }
    }
    // When files were named but none could be opened, no empty script takes their place.
    if (files.isEmpty() && !opened)
        m_mainFrame->newDocument();
    m_mainFrame->show();
    // The places can only be set once the scripts are open. This step also activates the stored
    // active script in place of the last one opened above.
    if (restoring)
        restoreSessionPlaces();
    m_languageAssist->setProblemsHeight(sessionProblemsHeight());
    return true;
}

// Each reopened script's caret and scroll place, and the script that was
// active comes to the front.
void CScrivetApp::restoreSessionPlaces()
{
    using Sci = QsciScintillaBase;
    const QStringList scripts = sessionScripts();
    const QList<CSessionPlace> places = sessionPlaces();
    // Both lists are walked as stored, not as opened, so a script that is gone is skipped without
    // shifting the places of those behind it.
    for (qsizetype i = 0; i < scripts.size() && i < places.size(); ++i) {
        const CScrivetDoc *document = FindDocument(scripts[i]);
        CScrivetView *view = document ? document->firstView() : nullptr;
        if (!view)
            continue;
        const long length = view->SendScintilla(Sci::SCI_GETLENGTH);
        // The file may have shrunk since: a stored caret of 500 in a text of length 320 lands at
        // 320. SCI_GOTOPOS scrolls the caret into view, so the first visible line has to be set
        // after it.
        view->SendScintilla(Sci::SCI_GOTOPOS, std::clamp(places[i].caret, 0L, length));
        view->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, std::max(places[i].firstLine, 0L));
    }
    if (CScrivetDoc *active = FindDocument(sessionActiveScript()))
        ShowDocument(active);
}

void CScrivetApp::ExitInstance()
{
    // Analyses still running finish before the tables go.
    m_languageAssist.reset();
    m_analyzeCommand.reset();
    AI_DeleteAll();
    // This has to come before SaveSettings, which would otherwise leave the tail of a longer old
    // list in the store. SaveSession still needs the main frame, which lives until the destructor.
    RemoveListKeys();
    SaveSettings();
    SaveRecentFiles();
    SaveSession();
}

void CScrivetApp::ShowError(int nID, const QString &argument) const
{
    ShowErrorText(FormatString(nID, argument));
}

void CScrivetApp::ShowErrorText(const QString &text) const
{
    // With a modal dialog open the message is parented to that dialog, so that it comes up in
    // front of it.
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = m_mainFrame.get();
    ShowMessageBox(parent, QMessageBox::Critical, text);
}

void CScrivetApp::SetStatus(int nID, const QString &argument) const
{
    if (!m_mainFrame)
        return;
    m_mainFrame->setMessageText(FormatString(nID, argument));
    // A long operation may follow at once, before the event loop runs.
    m_mainFrame->statusBar()->repaint();
}

CAnalyzeCommand &CScrivetApp::analyzeCommand() const
{
    Q_ASSERT(m_analyzeCommand);
    return *m_analyzeCommand;
}

CScrivetDoc *CScrivetApp::FindDocument(const QString &path) const
{
    if (!m_mainFrame || path.isEmpty())
        return nullptr;
    // A relative path is made absolute against the current directory before it is compared.
    // Symbolic links are not resolved, so two names of one file count as two.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    const QList<CScrivetDoc *> open = m_mainFrame->documents();
    for (CScrivetDoc *document : open) {
        if (document->filePath() == wanted)
            return document;
    }
    return nullptr;
}

CScrivetDoc *CScrivetApp::FindOrOpenDocument(const QString &path)
{
    if (!m_mainFrame)
        return nullptr;
    if (CScrivetDoc *document = FindDocument(path))
        return document;
    return m_mainFrame->openDocument(QFileInfo(path).absoluteFilePath());
}

CScrivetView *CScrivetApp::ShowDocument(CScrivetDoc *document)
{
    if (!document || !m_mainFrame)
        return nullptr;
    CScrivetView *view = document->firstView();
    if (!view)
        return nullptr;
    m_mainFrame->activateView(view);
    return view;
}

CMainFrame *CScrivetApp::mainFrame() const
{
    return m_mainFrame.get();
}

QList<CScrivetDoc *> CScrivetApp::documents() const
{
    return m_mainFrame ? m_mainFrame->documents() : QList<CScrivetDoc *>();
}

CScrivetDoc *CScrivetApp::activeDocument() const
{
    return m_mainFrame ? m_mainFrame->activeDocument() : nullptr;
}

QWidget *CScrivetApp::dialogParent() const
{
    return m_mainFrame.get();
}

void CScrivetApp::applyEditorSettings(const EditorOptions &options, const TokenFormats &formats)
{
    // The comparisons must come before the assignments, which would make both sides equal.
    const bool editorChanged = !(options == m_editorOptions);
    const bool formatsChanged = !(formats == m_tokenFormats);
    m_editorOptions = options;
    m_tokenFormats = formats;

    // Every view of a document follows its formats; the options' listeners
    // hear of them once the views have them.
    for (CScrivetDoc *document : documents()) {
        if (formatsChanged)
            document->setTokenFormats(m_tokenFormats);
        if (!editorChanged)
            continue;
        const QList<CScrivetView *> views = document->views();
        for (CScrivetView *view : views)
            view->ApplyEditorOptions(m_editorOptions);
    }
    if (editorChanged)
        emit editorOptionsChanged();
}

QPrinter *CScrivetApp::printer() const
{
    if (!m_printer) {
        m_printer = std::make_unique<QsciPrinter>(QPrinter::HighResolution);
        m_printer->setPageMargins(QMarginsF(PrintMarginInches, PrintMarginInches,
                                            PrintMarginInches, PrintMarginInches),
                                  QPageLayout::Inch);
    }
    return m_printer.get();
}

void CScrivetApp::addRecentFile(const QString &path)
{
    // Removing first keeps a path from appearing twice. From a, b, c, d, adding c gives c, a, b,
    // d, while adding e gives e, a, b, c.
    m_recentFiles.removeAll(path);
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > RecentFileCount)
        m_recentFiles.removeLast();
    emit recentFilesChanged();
}

void CScrivetApp::removeRecentFile(const QString &path)
{
    if (m_recentFiles.removeAll(path) > 0)
        emit recentFilesChanged();
}
