// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/app/languageassist.h"

#include "scrivet/analyzer/live/languageclient.h"
#include "scrivet/analyzer/librarytext.h"
#include "scrivet/analyzer/live/problemspanel.h"
#include "scrivet/analyzer/live/problemtext.h"
#include "scrivet/analyzer/live/vocabularyreference.h"
#include "scrivet/app/mainframe.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"
#include "scrivet/editor/viewassistance.h"
#include "scrivet/res/strings.h"
#include "scrivet/widgets/idlework.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>
#include <QTimer>

#include <algorithm>

namespace sv = korvax::service;

namespace {

// Ties the open scripts and their views to the analysis service and shows what it finds. Each
// document has a record with the path it was last sent under, a dirty and a waiting flag, and an
// idle timer. Edits mark the record dirty and start the timer, which leads through flush to send
// and so to the client. When the client reports a path, diagnosticsChanged fills the panel and
// marks the views. Completion, hover, signature and definition bring the service up to date and
// then ask it by that same path, answering empty when there is none.
sv::Position ServicePosition(CTextPosition at)
{
    return {at.line, at.column};
}

// Both sides count lines and columns alike, so the conversion adds no offset in either direction.
CTextPosition EditorPosition(sv::Position at)
{
    return {at.line, at.column};
}

// The switch has no default, so a compiler can warn when a kind is added without a name; the last
// return covers values outside the enumeration.
const char *KindName(sv::CompletionKind kind)
{
    switch (kind) {
    case sv::CompletionKind::keyword: return "keyword";
    case sv::CompletionKind::fact: return "fact";
    case sv::CompletionKind::action: return "action";
    case sv::CompletionKind::parameter: return "parameter";
    case sv::CompletionKind::constant: return "constant";
    case sv::CompletionKind::define: return "define";
    case sv::CompletionKind::directive: return "directive";
    case sv::CompletionKind::file: return "file";
    case sv::CompletionKind::operation: return "operation";
    }
    return "keyword";
}

// The path under which a document's file is analysed: absolute and clean.
QString AnalysedPath(const CScrivetDoc *document, const QString &untitled)
{
    // Paths are compared as plain strings throughout, so one file must have one spelling:
    // /s/../t/a becomes /t/a.
    const QString path = document->filePath();
    return path.isEmpty() ? untitled : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

CLanguageAssist::CLanguageAssist(CScrivetApp &app, CMainFrame &frame)
    : QObject(&frame)
    , m_app(app)
    , m_frame(frame)
    , m_client(std::make_unique<CLanguageClient>())
    , m_dock(new QDockWidget(ResourceString(IDS_PROBLEMS_TITLE), &frame))
    , m_panel(new CProblemsPanel(m_dock))
{
    m_dock->setObjectName(QStringLiteral("problemsDock"));
    m_dock->setWidget(m_panel);
    frame.addDockWidget(Qt::BottomDockWidgetArea, m_dock);
    // Closing the panel by its own button switches it off like the menu.
    connect(m_dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // Hidden for want of a script, the panel stays switched on.
        if ((!visible && !m_dock->isHidden()) || m_documents.isEmpty())
            return;
        // The option is written only when it differs, so a change of visibility made by
        // updateDock, which follows the option, writes nothing back. A main frame that is not
        // visible hides the dock too, without the user having closed it.
        EditorOptions options = m_app.editorOptions();
        if (options.problemsPanel != visible && m_frame.isVisible()) {
            options.problemsPanel = visible;
            m_app.setEditorOptions(options);
        }
    });
    // The button switches the panel on and never off; raise brings it forward when it shares its
    // place with other docks.
    connect(frame.problemsButton(), &QToolButton::clicked, this, [this] {
        EditorOptions options = m_app.editorOptions();
        options.problemsPanel = true;
        m_app.setEditorOptions(options);
        m_dock->raise();
    });
    connect(m_panel, &CProblemsPanel::openRequested, this,
            [this](const QString &path, int line, int column) { open({path, {line, column}}); });

    connect(&frame, &CMainFrame::documentAdded, this, &CLanguageAssist::documentAdded);
    connect(&frame, &CMainFrame::documentRemoved, this, &CLanguageAssist::documentRemoved);
    connect(&frame, &CMainFrame::viewCreated, this, &CLanguageAssist::viewCreated);
    connect(&frame, &CMainFrame::referenceRequested, this, &CLanguageAssist::showReference);
    connect(m_client.get(), &CLanguageClient::diagnosticsChanged, this,
            &CLanguageAssist::diagnosticsChanged);
    connect(&app, &CScrivetApp::analyzerOptionsChanged, this, &CLanguageAssist::optionsChanged);
    connect(&app, &CScrivetApp::editorOptionsChanged, this, &CLanguageAssist::optionsChanged);
    // Documents and views that existed before the connections above were made have sent their
    // signals already, so they are taken up here by hand.
    for (CScrivetDoc *document : frame.documents()) {
        documentAdded(document);
        for (CScrivetView *view : document->views())
            viewCreated(view);
    }
    // Gives the client its options. The documents just added are sent later, by their own idle
    // callbacks.
    optionsChanged();
}

CLanguageAssist::~CLanguageAssist()
{
    // The worker stops before the views it reports to.
    m_client.reset();
}

bool CLanguageAssist::enabled() const
{
    return m_app.editorOptions().backgroundAnalysis;
}

// Called whenever one of its two conditions may have changed: the option, or whether a script is
// open.
void CLanguageAssist::updateDock()
{
    m_dock->setVisible(m_app.editorOptions().problemsPanel && !m_documents.isEmpty());
}

void CLanguageAssist::setProblemsHeight(int height)
{
    // Small at first: a few rows, not a share of the window.
    const int rows = height > 0 ? height : m_panel->fontMetrics().height() * DefaultProblemRows;
    m_frame.resizeDocks({m_dock}, {rows}, Qt::Vertical);
}

void CLanguageAssist::documentAdded(CScrivetDoc *document)
{
    Tracked &tracked = m_documents[document];
    // A script never saved is a strategy of its own, named after its title
    // in the working folder of the moment, where its loads are looked for.
    tracked.untitled = QDir::cleanPath(
        QDir::current().absoluteFilePath(document->title() + DocumentString(DocString::FilterExt)));
    // The document owns the timer, so both go together. Each edit starts it afresh, which puts the
    // analysis off until typing pauses.
    tracked.idle = new QTimer(document);
    tracked.idle->setSingleShot(true);
    tracked.idle->setInterval(IdleMilliseconds);
    connect(tracked.idle, &QTimer::timeout, this, [this, document] { flush(document); });
    connect(document, &CScrivetDoc::textChanged, this, [this, document] {
        // Looked up on each change rather than kept from above, since the record may have been
        // removed or moved by then.
        auto it = m_documents.find(document);
        if (it == m_documents.end())
            return;
        // Marked even while analysis is off or the first send is waiting, so the change is known
        // when sending becomes possible.
        it->dirty = true;
        if (enabled() && !it->waiting)
            it->idle->start();
    });
    connect(document, &CScrivetDoc::saved, this, [this, document] {
        // Read before send, which may replace it. After a save under a new name the two differ and
        // send has done the work; under the same name the strategy is analysed again as well.
        const QString before = m_documents.value(document).path;
        send(document);
        if (!before.isEmpty() && before == m_documents.value(document).path)
            m_client->reanalyze(before);
    });
    // The first analysis (and the service's reading of the text) waits
    // until the window is on the screen and the user is idle; the text's
    // own change notice on loading sends nothing before then. Asking the
    // service for help sends it at once.
    tracked.dirty = true;
    tracked.waiting = true;
    RunWhenIdle(document, [this, document] {
        auto it = m_documents.find(document);
        if (it == m_documents.end())
            return;
        it->waiting = false;
        flush(document);
    });
    updateDock();
}

void CLanguageAssist::documentRemoved(CScrivetDoc *document)
{
    // Taking the record out first means that everything below, updateDock included, already sees
    // the script as closed. An empty path means that its text was never sent, so there is nothing
    // to close.
    const Tracked tracked = m_documents.take(document);
    if (!tracked.path.isEmpty()) {
        m_client->close(tracked.path);
        m_panel->setProblems(tracked.path, {});
    }
    // With no script open, no strategy is being edited.
    if (m_documents.isEmpty()) {
        // The files are listed before forgetDiagnostics drops the results that the list comes
        // from.
        for (const QString &path : m_client->filesWithDiagnostics())
            m_panel->setProblems(path, {});
        m_client->forgetDiagnostics();
    }
    updateDock();
    updateCount();
}

void CLanguageAssist::viewCreated(CScrivetView *view)
{
    view->assistance()->setAssist(this);
    connect(view, &CScrivetView::definitionRequested, this, &CLanguageAssist::open);
    // showDiagnostics reaches all views of the document, the new one among them. A view without a
    // document has no project, so it gets the settings from the options.
    if (CScrivetDoc *document = view->scriptDocument())
        showDiagnostics(document);
    else
        view->assistance()->setGameSettings(m_app.gameSettings());
}

sv::Project CLanguageAssist::projectOf(CScrivetDoc *document) const
{
    const auto it = m_documents.constFind(document);
    // A document that is not tracked gets a bare project with only the game settings, so callers
    // need no case of their own for it.
    if (it == m_documents.cend()) {
        sv::Project project;
        project.settings = m_app.gameSettings();
        return project;
    }
    // Worked out afresh instead of taken from the record, whose path is still empty before the
    // first send.
    const QString path = AnalysedPath(document, it->untitled);
    return m_client->service().ProjectOf(CLanguageClient::ServicePath(path));
}

void CLanguageAssist::flush(CScrivetDoc *document)
{
    // The check for changes is made here and not in send, which passes the text on in any case.
    auto it = m_documents.find(document);
    if (it != m_documents.end() && it->dirty)
        send(document);
}

void CLanguageAssist::send(CScrivetDoc *document)
{
    auto it = m_documents.find(document);
    // Returning here leaves dirty set, so optionsChanged sends the text once analysis is switched
    // on again.
    if (it == m_documents.end() || !enabled())
        return;
    it->idle->stop();
    it->dirty = false;
    const QString path = AnalysedPath(document, it->untitled);
    // Saving an untitled script or saving under another name changes the path; the old one is
    // closed so that the service does not keep the script twice.
    if (path != it->path && !it->path.isEmpty())
        m_client->close(it->path);
    // Stored before the text goes out, because diagnosticsChanged finds the document by this path.
    it->path = path;
    m_client->setText(path, document->bytesView());
}

void CLanguageAssist::diagnosticsChanged(const QString &path)
{
    // An analysis that ended after the last script closed reports on no
    // strategy being edited.
    if (m_documents.isEmpty()) {
        m_client->forgetDiagnostics();
        return;
    }
    // A file that is not open counts while an open strategy loads it, and
    // so does one that keeps a strategy from being analysed (its project
    // file, a vocabulary file, a top-level file that no window shows); an
    // analysis that ended after its strategy closed reports on nothing.
    bool open = false;
    // Compares with the path last sent, so a script that has not been sent yet does not count as
    // open.
    for (const Tracked &tracked : std::as_const(m_documents))
        open = open || tracked.path == path;
    const std::vector<sv::Diagnostic> diagnostics = m_client->diagnostics(path);
    const bool ofTheStrategy = std::any_of(diagnostics.begin(), diagnostics.end(), [](const sv::Diagnostic &d) {
        return sv::IsStrategyDiagnostic(d);
    });
    const std::string file = CLanguageClient::ServicePath(path);
    // A file that is its own top level is loaded by no other strategy. If it is also not open and
    // has no strategy diagnostics, its rows are left over and are cleared.
    if (!open && !ofTheStrategy && m_client->service().ProjectOf(file).topLevel == file) {
        m_panel->setProblems(path, {});
        updateCount();
        return;
    }
    // Named from the strategy's folder, columns counted as the status bar
    // counts them.
    const std::string topLevel = m_client->service().ProjectOf(file).topLevel;
    // With a top level of /ai/main.per, the file /ai/lib/a.per is shown as lib/a.per. Without a
    // top level the file's own folder is used, which leaves just its name.
    const QString folder = QFileInfo(topLevel.empty() ? path : CLanguageClient::EditorPath(topLevel)).absolutePath();
    const QString shownPath = QDir::toNativeSeparators(QDir(folder).relativeFilePath(path));
    bool utf8 = false;
    // The text is needed to turn the service's column into the shown one, which depends on the
    // tabs and the encoding of that line.
    const QByteArray text = textOf(path, &utf8);
    const std::string_view bytes(text.constData(), std::size_t(text.size()));
    QList<CProblem> problems;
    // Each row carries both columns: the service's own, which can be used to go to the place, and
    // the one for reading.
    for (const sv::Diagnostic &d : diagnostics)
        problems.append({path, shownPath, d.range.start.line, d.range.start.column,
                         ShownColumn(bytes, d.range.start.line, d.range.start.column, utf8,
                                     m_app.editorOptions().tabSize),
                         messageOf(d, bytes)});
    m_panel->setProblems(path, problems);
    for (auto it = m_documents.cbegin(); it != m_documents.cend(); ++it)
        if (it->path == path)
            showDiagnostics(it.key());
    updateCount();
}

QByteArray CLanguageAssist::textOf(const QString &path, bool *utf8) const
{
    // An open script is taken from the editor, with its unsaved changes, since that is the text
    // the service was sent. Its bytes are copied, so the result does not depend on the document's
    // buffer.
    for (auto it = m_documents.cbegin(); it != m_documents.cend(); ++it) {
        if (it->path == path) {
            *utf8 = it.key()->encoding() == TextEncoding::Utf8;
            const std::string_view bytes = it.key()->bytesView();
            return QByteArray(bytes.data(), qsizetype(bytes.size()));
        }
    }
    // Other files come from disk. One that cannot be opened gives an empty text, which counts as
    // valid UTF-8.
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    *utf8 = QUtf8StringView(bytes).isValidUtf8();
    return bytes;
}

QString CLanguageAssist::messageOf(const sv::Diagnostic &d, std::string_view text)
{
    const bool atMarkedStart = d.range.start.line == 0 && d.range.start.column == 0 && StartsWithByteOrderMark(text);
    return ProblemMessage(d.message, atMarkedStart);
}

void CLanguageAssist::showDiagnostics(CScrivetDoc *document)
{
    QList<CTextDiagnostic> shown;
    const QString path = m_documents.value(document).path;
    // With analysis off or nothing sent yet, the list stays empty, and handing it to the views
    // below removes their old marks.
    if (!path.isEmpty() && enabled()) {
        for (const sv::Diagnostic &d : m_client->diagnostics(path)) {
            CTextDiagnostic diagnostic {EditorPosition(d.range.start), EditorPosition(d.range.end),
                                        messageOf(d, document->bytesView()), {}};
            for (const std::string &suggestion : d.suggestions)
                diagnostic.suggestions.append(FromLibrary(suggestion));
            shown.append(diagnostic);
        }
    }
    // The dimmed branches and the colours of typed operands follow the
    // project file as the analysis does.
    const sv::Project project = projectOf(document);
    document->setOperandPrefixes(sv::OperandPrefixes(project));
    for (CScrivetView *view : document->views()) {
        view->assistance()->setGameSettings(project.settings);
        view->assistance()->setDiagnostics(shown);
    }
}

// The number is taken from the panel, so callers set the panel's problems first.
void CLanguageAssist::updateCount()
{
    QToolButton *button = m_frame.problemsButton();
    button->setText(FormatString(IDS_PROBLEMS_COUNT, QString::number(m_panel->count())));
    button->setVisible(enabled());
}

void CLanguageAssist::optionsChanged()
{
    // The client gets the options first, so that the analyses started below already run under
    // them.
    m_client->setOptions(m_app.gameSettings(), m_app.extraFiles(), m_app.extraConstants(),
                         m_app.expandBlocks(), m_app.vocabularyFiles());
    updateDock();
    for (auto it = m_documents.begin(); it != m_documents.end(); ++it) {
        CScrivetDoc *document = it.key();
        // Text that changed or was never sent goes out now, while unchanged text is only analysed
        // again. A waiting document is left to its idle callback.
        if (enabled() && !it->waiting) {
            if (it->path.isEmpty() || it->dirty)
                send(document);
            else
                m_client->reanalyze(it->path);
        }
        showDiagnostics(document);
    }
    // Switching analysis off empties the panel's rows. Otherwise each file's rows are built again
    // from the results the client holds, which also brings the shown columns in line with a new
    // tab size.
    if (!enabled()) {
        for (const QString &path : m_client->filesWithDiagnostics())
            m_panel->setProblems(path, {});
    } else {
        for (const QString &path : m_client->filesWithDiagnostics())
            diagnosticsChanged(path);
    }
    updateCount();
}

QList<CCompletionEntry> CLanguageAssist::complete(CScrivetDoc *document, CTextPosition at)
{
    QList<CCompletionEntry> entries;
    // Uses send rather than flush, so the text goes out even when it is not marked as changed;
    // hover and definition send only changes.
    send(document);
    const QString path = m_documents.value(document).path;
    // Still empty when the document is not tracked, or when analysis has been off since it was
    // opened.
    if (path.isEmpty())
        return entries;
    for (const sv::CompletionItem &item :
         m_client->service().Complete(CLanguageClient::ServicePath(path), ServicePosition(at)))
        entries.append({FromLibrary(item.label), QLatin1String(KindName(item.kind)), DisplayText(item.detail)});
    return entries;
}

QString CLanguageAssist::hover(CScrivetDoc *document, CTextPosition at)
{
    flush(document);
    const QString path = m_documents.value(document).path;
    if (path.isEmpty())
        return QString();
    // Finding nothing at the position is a normal outcome and gives an empty text.
    const auto found = m_client->service().HoverAt(CLanguageClient::ServicePath(path), ServicePosition(at));
    return found ? DisplayText(found->text) : QString();
}

std::optional<CSignatureHint> CLanguageAssist::signature(CScrivetDoc *document, CTextPosition at)
{
    send(document);
    const QString path = m_documents.value(document).path;
    if (path.isEmpty())
        return std::nullopt;
    const auto help = m_client->service().SignatureAt(CLanguageClient::ServicePath(path), ServicePosition(at));
    if (!help)
        return std::nullopt;
    // The two -1 values mean that no parameter is marked.
    CSignatureHint hint {DisplayText(help->label), -1, -1};
    // The sign is tested before the cast, which would turn -1 into a huge index. With two
    // parameters, an active one of 2 is out of range and leaves the hint unmarked.
    if (help->activeParameter >= 0 && std::size_t(help->activeParameter) < help->parameters.size()) {
        const auto [start, end] = help->parameters[std::size_t(help->activeParameter)];
        hint.activeStart = start;
        hint.activeEnd = end;
    }
    return hint;
}

std::optional<CDefinitionTarget> CLanguageAssist::definition(CScrivetDoc *document, CTextPosition at)
{
    flush(document);
    const QString path = m_documents.value(document).path;
    if (path.isEmpty())
        return std::nullopt;
    // The service may return several places; the first one is the target.
    const auto found = m_client->service().Definition(CLanguageClient::ServicePath(path), ServicePosition(at));
    if (found.empty())
        return std::nullopt;
    return CDefinitionTarget {CLanguageClient::EditorPath(found.front().file),
                              EditorPosition(found.front().range.start)};
}

void CLanguageAssist::open(const CDefinitionTarget &target)
{
    // Tracked paths are searched first, because an untitled script has a path here but no file
    // that could be opened.
    CScrivetDoc *document = nullptr;
    for (auto it = m_documents.cbegin(); it != m_documents.cend() && !document; ++it)
        if (it->path == target.path)
            document = it.key();
    if (!document)
        document = m_app.FindOrOpenDocument(QDir::toNativeSeparators(target.path));
    CScrivetView *view = m_app.ShowDocument(document);
    if (!view)
        return;
    const long start = view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(target.position.line));
    const long end = view->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, long(target.position.line));
    // The column is an offset in bytes, held to the end of the line in case the text has become
    // shorter: a start of 100, an end of 110 and a column of 25 give 110.
    const long position = std::min(start + long(target.position.column), end);
    view->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, position);
    view->setFocus();
}

CVocabularyReference *CLanguageAssist::reference() const
{
    return m_reference;
}

void CLanguageAssist::showReference(const QString &keyword)
{
    // The names of the active script's strategy: its vocabulary files'
    // among the built-in ones. The reference is made again when they differ
    // from those it shows.
    std::vector<korvax::service::ReferenceEntry> entries;
    CScrivetDoc *document = m_frame.activeDocument();
    auto tracked = document ? m_documents.find(document) : m_documents.end();
    // A script that has been sent gets the names of its own strategy; otherwise the game settings
    // alone decide the list.
    if (tracked != m_documents.end() && !tracked->path.isEmpty())
        entries = m_client->service().Reference(m_app.gameSettings(), ToLibrary(tracked->path));
    else
        entries = m_client->service().Reference(m_app.gameSettings());
    if (m_reference && m_reference->entryCount() != entries.size()) {
        m_reference->close();
        // Deleted once control is back in the event loop, so that events already under way for the
        // window can finish. Clearing the pointer makes the next step build a new one.
        m_reference->deleteLater();
        m_reference = nullptr;
    }
    if (!m_reference)
        m_reference = new CVocabularyReference(std::move(entries), &m_frame);
    // Reached with a new window and a kept one alike, so the keyword is looked up on each call.
    m_reference->showKeyword(keyword);
}
