// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/app/mainframe.h"

#include "scrivet/app/aboutdialog.h"
#include "scrivet/app/childframe.h"
#include "scrivet/app/findreplacedialog.h"
#include "scrivet/app/helpviewer.h"
#include "scrivet/app/languageassist.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/analyzer/live/languageclient.h"
#include "scrivet/editor/formatcommand.h"
#include "scrivet/editor/editorswitches.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"
#include "scrivet/res/appicon.h"
#include "scrivet/res/shippedicons.h"
#include "scrivet/res/strings.h"
#include "scrivet/widgets/scriptfiledialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>

#include <memory>

namespace {

// Runs the editor's main window: its commands, menus, toolbar and status bar, and the script
// windows inside its MDI area. The constructor builds the actions first, because menus and toolbar
// only arrange them, and then ties the update methods to signals. Commands look up the active view
// when they fire; the update methods derive enabled states, caption and panes afresh from that
// view and the application's options. A document enters the frame's list with its first window and
// leaves it when its last view goes, which also schedules its deletion. Closing asks about unsaved
// text before any window is destroyed.
constexpr int CaretPaneWidth = 100;
// Room beside a pane's text.
constexpr int PaneMargin = 8;

// The result can be null: MakeDocument, createChildFrame and updateSwitches then fall back on
// default formats or options.
CScrivetApp *App()
{
    return CScrivetApp::instance();
}

// A new document in the application's formats, its messages going to the
// user through the application.
CScrivetDoc *MakeDocument(QObject *parent)
{
    CScrivetApp *app = App();
    // The parent given here is a second owner beside the frame's own list, so a document that
    // never reaches the list still goes with its parent.
    auto *document = new CScrivetDoc(app ? app->tokenFormats() : DefaultTokenFormats(), parent);
    if (app) {
        QObject::connect(document, &CScrivetDoc::statusReported, app,
                         [app](int id, const QString &argument) { app->SetStatus(id, argument); });
        QObject::connect(document, &CScrivetDoc::errorReported, app, &CScrivetApp::ShowErrorText);
        // Save As puts the new path on the recent list through this signal; for a file that is
        // opened, openDocument adds the path itself.
        QObject::connect(document, &CScrivetDoc::savedAs, app, &CScrivetApp::addRecentFile);
    }
    return document;
}

// The desktop theme's icon comes first; where the theme has none of that name, the style's
// standard pixmap stands in.
QIcon ThemeIcon(const char *name, QStyle::StandardPixmap fallback, const QStyle *style)
{
    return QIcon::fromTheme(QLatin1String(name), style->standardIcon(fallback));
}

// The edit commands use this form, which names no standard pixmap of the style as a fallback.
QIcon ThemeIcon(const char *name)
{
    return ThemeOrShippedIcon(QLatin1String(name));
}

// The command acts on the active script's view, if there is one.
template <typename Command>
void ForwardToView(CMainFrame *frame, QAction *action, Command command)
{
    // The view is looked up when the action fires, not when it is connected, so one connection
    // serves whichever script is active at that moment. With no script open the command does
    // nothing.
    QObject::connect(action, &QAction::triggered, frame, [frame, command] {
        if (CScrivetView *view = frame->activeView())
            command(view);
    });
}

// The pane reserves room for its widest text from the start, so that its neighbours do not shift
// when the text comes and goes. A text 40 pixels wide gives a minimum width of 48.
QLabel *MakePane(QWidget *parent, const QString &widest)
{
    auto *pane = new QLabel(parent);
    pane->setAlignment(Qt::AlignCenter);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(widest) + PaneMargin);
    return pane;
}

} // namespace

CMainFrame::CMainFrame(QWidget *parent)
    : QMainWindow(parent)
    , m_lockKeyQuery(QueryLockKeys)
    , m_mdiArea(new QMdiArea(this))
{
    setWindowIcon(ScrivetIcon());
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);

    // The order matters: menus and toolbar take the actions' pointers, and the toolbar step also
    // fills the View menu that createMenus made. The MDI area must exist before all of them, since
    // the window actions connect to it and the Window menu lists its windows.
    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    // Installed on the application, the filter sees key events whichever widget has the focus,
    // dialogs included. It comes after createStatusBar because the handler writes into the panes
    // made there.
    qApp->installEventFilter(this);
    updateLockPanes();
    if (CScrivetApp *app = App())
        connect(app, &CScrivetApp::editorOptionsChanged, this, [this] {
            updateSwitches();
            // Read-only on or off: what the commands can do, the caption, the pane.
            updateMenus();
            updateCaption();
            updateLockPanes();
        });

    // The dialog gets a function instead of a view, so that each search can ask for the script
    // active at that time; a view kept from here would go stale when its window closes.
    m_findDialog = new CFindReplaceDialog([this] { return activeView(); }, this);
    connect(m_findDialog, &CFindReplaceDialog::notFound, this, [](const QString &text) {
        QApplication::beep();
        App()->SetStatus(IDS_NOT_FOUND, text);
    });
    connect(m_findDialog, &CFindReplaceDialog::replacedAll, this, [](int count) {
        if (count == 1)
            App()->SetStatus(IDS_REPLACED_ONE);
        else
            App()->SetStatus(IDS_REPLACED, QString::number(count));
    });

    // The window is null when no script window is active; the menus, caption and panes are then
    // set to their empty state by the same calls. A window that becomes active is maximised first
    // if it is not so already.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        if (window && !window->isMaximized())
            window->showMaximized();
        updateMenus();
        updateCaption();
        updateLockPanes();
        CScrivetView *view = activeView();
        setCaretText(view ? view->caretText() : QString());
    });
    // Whether Paste is offered depends on the clipboard, which can change without anything
    // happening in the editor.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::updateMenus);
    if (CScrivetApp *app = App())
        connect(app, &CScrivetApp::recentFilesChanged, this, &CMainFrame::updateRecentFileActions);

    // The signals connected above report only later changes, so the starting state with no script
    // open is set by hand.
    updateRecentFileActions();
    updateMenus();
    updateCaption();
    resize(900, 700);
}

CMainFrame::~CMainFrame()
{
    // The windows go first, while every document they show still exists;
    // their going must not call back into this half-destroyed frame.
    for (CScrivetDoc *document : std::as_const(m_documents))
        disconnect(document, nullptr, this, nullptr);
    // Deleting the area destroys the script windows and can activate others on the way; cut off
    // first, that cannot run the activation handler on this frame.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    delete m_mdiArea;
    // With the pointer null, activeView returns null and childFrames an empty list, so an update
    // that still arrives during the rest of the teardown finds no windows instead of a dangling
    // area.
    m_mdiArea = nullptr;
    // The documents were disconnected from the frame above, so none of them can take itself out of
    // this list through documentClosed while it is being walked.
    qDeleteAll(m_documents);
}

// Makes a command from its resource id, which supplies the menu text, the status bar prompt and,
// where there is one, the tool tip. The frame owns the action, so it outlives the menus and
// toolbars that show it. An empty key list gives a command without a shortcut.
QAction *CMainFrame::makeAction(int id, const QList<QKeySequence> &keys, const QIcon &icon)
{
    auto *action = new QAction(icon, MenuText(id), this);
    action->setStatusTip(StatusPrompt(id));
    const QString tip = ToolTipText(id);
    if (!tip.isEmpty()) {
        action->setToolTip(tip);
        // The icon text is what a toolbar button shows as its label; without it Qt would derive
        // one from the menu text.
        action->setIconText(tip);
    }
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // Added to the window as well as to a menu, so that the keys work
    // whichever menus are offered.
    addAction(action);
    return action;
}

void CMainFrame::createActions()
{
    createFileActions();
    createEditActions();
    createSearchActions();
    createFormatActions();
    createViewActions();
    createFoldActions();
    createToolsActions();
    createWindowActions();
    createHelpActions();
    createKeywordHelpAction();
}

// New, Open, Close, Save, Print, the recent files and Exit.
void CMainFrame::createFileActions()
{
    const QStyle *look = style();
    using K = QKeySequence;

    m_newAction = makeAction(ID_FILE_NEW, {K(Qt::CTRL | Qt::Key_N)},
                             ThemeIcon("document-new", QStyle::SP_FileIcon, look));
    connect(m_newAction, &QAction::triggered, this, &CMainFrame::newDocument);
    m_openAction = makeAction(ID_FILE_OPEN, {K(Qt::CTRL | Qt::Key_O)},
                              ThemeIcon("document-open", QStyle::SP_DialogOpenButton, look));
    connect(m_openAction, &QAction::triggered, this, &CMainFrame::fileOpen);
    m_closeAction = makeAction(ID_FILE_CLOSE, {});
    connect(m_closeAction, &QAction::triggered, this, [this] { closeDocument(activeDocument()); });
    m_saveAction = makeAction(ID_FILE_SAVE, {K(Qt::CTRL | Qt::Key_S)},
                              ThemeIcon("document-save", QStyle::SP_DialogSaveButton, look));
    connect(m_saveAction, &QAction::triggered, this, [this] {
        if (CScrivetDoc *document = activeDocument())
            document->save();
    });
    m_saveAsAction = makeAction(ID_FILE_SAVE_AS, {});
    connect(m_saveAsAction, &QAction::triggered, this, [this] {
        if (CScrivetDoc *document = activeDocument())
            document->saveAs();
    });
    m_printAction = makeAction(ID_FILE_PRINT, {K(Qt::CTRL | Qt::Key_P)});
    connect(m_printAction, &QAction::triggered, this, &CMainFrame::print);
    m_printPreviewAction = makeAction(ID_FILE_PRINT_PREVIEW, {});
    connect(m_printPreviewAction, &QAction::triggered, this, &CMainFrame::printPreview);
    m_printSetupAction = makeAction(ID_FILE_PRINT_SETUP, {});
    connect(m_printSetupAction, &QAction::triggered, this, &CMainFrame::printSetup);
    // A fixed number of entries is made once, and updateRecentFileActions later fills, shows or
    // hides them. They share one slot, which tells them apart by the path in each action's data.
    for (int i = 0; i < CScrivetApp::RecentFileCount; ++i) {
        auto *action = new QAction(this);
        action->setStatusTip(StatusPrompt(ID_FILE_MRU_FILE1));
        connect(action, &QAction::triggered, this, &CMainFrame::openRecentFile);
        m_recentFileActions.append(action);
    }
    m_exitAction = makeAction(ID_APP_EXIT, {});
    // Exit goes through close() and so through closeEvent, which asks about unsaved scripts just
    // as closing the window by its frame does.
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);
}

// Undo, Redo, the clipboard commands, Delete and Select All.
void CMainFrame::createEditActions()
{
    using K = QKeySequence;

    m_undoAction = makeAction(ID_EDIT_UNDO, {K(Qt::CTRL | Qt::Key_Z), K(Qt::ALT | Qt::Key_Backspace)},
                              ThemeIcon("edit-undo"));
    ForwardToView(this, m_undoAction, [](CScrivetView *view) { view->undo(); });
    m_redoAction = makeAction(ID_EDIT_REDO, {K(Qt::CTRL | Qt::Key_Y), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                              ThemeIcon("edit-redo"));
    ForwardToView(this, m_redoAction, [](CScrivetView *view) { view->redo(); });
    m_cutAction = makeAction(ID_EDIT_CUT, {K(Qt::CTRL | Qt::Key_X), K(Qt::SHIFT | Qt::Key_Delete)},
                             ThemeIcon("edit-cut"));
    ForwardToView(this, m_cutAction, [](CScrivetView *view) { view->cut(); });
    m_copyAction = makeAction(ID_EDIT_COPY, {K(Qt::CTRL | Qt::Key_C), K(Qt::CTRL | Qt::Key_Insert)},
                              ThemeIcon("edit-copy"));
    ForwardToView(this, m_copyAction, [](CScrivetView *view) { view->copy(); });
    m_pasteAction = makeAction(ID_EDIT_PASTE, {K(Qt::CTRL | Qt::Key_V), K(Qt::SHIFT | Qt::Key_Insert)},
                               ThemeIcon("edit-paste"));
    // The check is made again when the command fires, because the action's enabled state is only
    // as fresh as the last updateMenus.
    connect(m_pasteAction, &QAction::triggered, this, [this] {
        if (CScrivetView *view = activeView(); view && view->canPaste())
            view->paste();
    });
    m_deleteAction = makeAction(ID_EDIT_CLEAR, {});
    connect(m_deleteAction, &QAction::triggered, this, [this] {
        if (CScrivetView *view = activeView(); view && !view->isReadOnly())
            view->removeSelectedText();
    });
    m_selectAllAction = makeAction(ID_EDIT_SELECT_ALL, {K(Qt::CTRL | Qt::Key_A)});
    ForwardToView(this, m_selectAllAction, [](CScrivetView *view) { view->selectAll(); });
}

// Format Document and Format Selection, in the style of the script's
// project file.
void CMainFrame::createFormatActions()
{
    // Both format commands share this function and differ only in the flag. It is copied into the
    // two connections below, so it stays valid after this method returns; it holds nothing but the
    // frame's pointer.
    auto format = [this](bool selectionOnly) {
        CScrivetView *view = activeView();
        CScrivetApp *app = App();
        if (!view || !app)
            return;
        const CScrivetDoc *document = view->scriptDocument();
        const std::string path = CLanguageClient::ServicePath(document ? document->filePath() : QString());
        // The project decides the format style and the operand prefixes. Without a language
        // assistant a default project takes its place, so formatting works there too.
        const korvax::service::Project project =
            app->languageAssist() ? app->languageAssist()->client().service().ProjectOf(path)
                                  : korvax::service::Project();
        // A returned line number means the text could not be parsed, and it goes into the message
        // as it stands; an empty result needs no message.
        if (const std::optional<int> line = FormatView(*view, project.format,
                                                       korvax::service::OperandPrefixes(project),
                                                       selectionOnly)) {
            QApplication::beep();
            app->SetStatus(IDS_FORMAT_NOT_PARSED, QString::number(*line));
        }
    };
    m_formatDocumentAction = makeAction(ID_EDIT_FORMAT_DOCUMENT, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)});
    connect(m_formatDocumentAction, &QAction::triggered, this, [format] { format(false); });
    m_formatSelectionAction = makeAction(ID_EDIT_FORMAT_SELECTION, {});
    connect(m_formatSelectionAction, &QAction::triggered, this, [format] { format(true); });
}

// Find, Replace, Go To and the other commands that move or complete at the caret.
void CMainFrame::createSearchActions()
{
    const QStyle *look = style();
    using K = QKeySequence;

    m_findAction = makeAction(ID_EDIT_FIND, {K(Qt::CTRL | Qt::Key_F)},
                              ThemeIcon("edit-find", QStyle::SP_FileDialogContentsView, look));
    connect(m_findAction, &QAction::triggered, this, &CMainFrame::showFindDialog);
    m_findNextAction = makeAction(ID_EDIT_REPEAT, {K(Qt::Key_F3)});
    connect(m_findNextAction, &QAction::triggered, this, [this] { findNext(false); });
    m_findPreviousAction = makeAction(ID_EDIT_FIND_PREVIOUS, {K(Qt::SHIFT | Qt::Key_F3)});
    connect(m_findPreviousAction, &QAction::triggered, this, [this] { findNext(true); });
    m_replaceAction = makeAction(ID_EDIT_REPLACE, {K(Qt::CTRL | Qt::Key_H)});
    connect(m_replaceAction, &QAction::triggered, this, &CMainFrame::showReplaceDialog);
    m_goToLineAction = makeAction(ID_EDIT_GOTO_LINE, {K(Qt::CTRL | Qt::Key_G)});
    connect(m_goToLineAction, &QAction::triggered, this, &CMainFrame::goToLine);
    m_matchingParenthesisAction = makeAction(ID_EDIT_MATCH_PARENTHESIS, {K(Qt::CTRL | Qt::Key_E)});
    // Like the other forwarded commands here, this moves within the active view and leaves error
    // reports to the view, whose statusReported signal is connected in createChildFrame.
    ForwardToView(this, m_matchingParenthesisAction,
                  [](CScrivetView *view) { view->goToMatchingParenthesis(); });
    m_toggleCommentAction = makeAction(ID_EDIT_TOGGLE_COMMENT, {K(Qt::CTRL | Qt::Key_Slash)});
    ForwardToView(this, m_toggleCommentAction, [](CScrivetView *view) { view->toggleComment(); });
    m_completeAction = makeAction(ID_EDIT_COMPLETE, {K(Qt::CTRL | Qt::Key_Space)});
    ForwardToView(this, m_completeAction, [](CScrivetView *view) { view->completeAtCaret(); });
    m_goToDefinitionAction = makeAction(ID_EDIT_GOTO_DEFINITION, {K(Qt::Key_F12)});
    ForwardToView(this, m_goToDefinitionAction, [](CScrivetView *view) { view->goToDefinition(); });
}

// Fold All and Unfold All.
void CMainFrame::createFoldActions()
{
    using K = QKeySequence;
    using Sci = QsciScintillaBase;

    m_foldAllAction = makeAction(ID_VIEW_FOLD_ALL, {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus)});
    ForwardToView(this, m_foldAllAction, [](CScrivetView *view) {
        view->foldEveryLine(Sci::SC_FOLDACTION_CONTRACT);
    });
    // On many keyboards the plus sign is Shift with the equals key, and which of the two Qt
    // reports can vary, so both are accepted.
    m_unfoldAllAction = makeAction(ID_VIEW_UNFOLD_ALL, {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
                                                        K(Qt::CTRL | Qt::SHIFT | Qt::Key_Equal)});
    ForwardToView(this, m_unfoldAllAction, [](CScrivetView *view) {
        view->foldEveryLine(Sci::SC_FOLDACTION_EXPAND);
    });
}

// The view's switches (each an editor option, kept with the others) and the status bar's.
void CMainFrame::createViewActions()
{
    // The option is a pointer to a member of EditorOptions, so this one function can build a
    // switch for whichever boolean option it is given. The pair of action and option is kept in
    // m_switches, from which updateSwitches sets the check marks and createToolBar fills the View
    // menu.
    const auto addSwitch = [this](int id, bool EditorOptions::*option) {
        QAction *action = makeAction(id, {});
        action->setCheckable(true);
        connect(action, &QAction::toggled, this, [this, option](bool on) {
            CScrivetApp *app = App();
            // Nothing is stored when the option already has the wanted value. With folding off,
            // checking its switch compares false with true and goes on; a mark that merely catches
            // up with the options stops here.
            if (!app || app->editorOptions().*option == on)
                return;
            // A copy is changed and handed back whole, so the other options keep their values. The
            // open windows then get the same copy, because a view works with its own options and
            // not with the application's.
            EditorOptions options = app->editorOptions();
            options.*option = on;
            app->setEditorOptions(options);
            for (CChildFrame *frame : childFrames())
                frame->view()->ApplyEditorOptions(options);
        });
        m_switches.append({action, option});
    };
    for (const EditorSwitch &each : EditorSwitches())
        addSwitch(each.commandId, each.option);

    m_statusBarAction = makeAction(ID_VIEW_STATUS_BAR, {});
    m_statusBarAction->setCheckable(true);
    // Checked before the connection is made, so the initial mark does not run the handler while
    // the window is still being built.
    m_statusBarAction->setChecked(true);
    connect(m_statusBarAction, &QAction::toggled, this,
            [this](bool on) { statusBar()->setVisible(on); });
}

// The Tools commands; the analyzer front end connects them.
void CMainFrame::createToolsActions()
{
    const QStyle *look = style();
    using K = QKeySequence;

    m_analyzeAction = makeAction(ID_ANALYZE, {K(Qt::Key_F4)},
                                 ThemeIcon("system-run", QStyle::SP_MediaPlay, look));
    m_analyzerOptionsAction = makeAction(ID_ANALYZER_OPTIONS, {K(Qt::CTRL | Qt::Key_L)});
    m_settingsAction = makeAction(ID_SETTINGS, {K(Qt::CTRL | Qt::Key_T)});
}

// New Window and the arrangements of the script windows.
void CMainFrame::createWindowActions()
{
    m_newWindowAction = makeAction(ID_WINDOW_NEW, {});
    connect(m_newWindowAction, &QAction::triggered, this, &CMainFrame::newWindow);
    m_cascadeAction = makeAction(ID_WINDOW_CASCADE, {});
    connect(m_cascadeAction, &QAction::triggered, m_mdiArea, &QMdiArea::cascadeSubWindows);
    m_tileAction = makeAction(ID_WINDOW_TILE, {});
    connect(m_tileAction, &QAction::triggered, m_mdiArea, &QMdiArea::tileSubWindows);
    m_arrangeIconsAction = makeAction(ID_WINDOW_ARRANGE, {});
    connect(m_arrangeIconsAction, &QAction::triggered, this, &CMainFrame::arrangeIcons);
}

// Help Topics, the references, About and context help.
void CMainFrame::createHelpActions()
{
    const QStyle *look = style();
    using K = QKeySequence;

    m_helpTopicsAction = makeAction(ID_HELP_INDEX, {K(Qt::Key_F1)});
    // Without the editor's own help file, F1 opens the vocabulary reference.
    connect(m_helpTopicsAction, &QAction::triggered, this, [this] {
        // The file is looked for at each key press, so a help file added or removed while the
        // editor runs is taken into account.
        if (QFileInfo(CHelpViewer::editorHelpPath()).isFile())
            CHelpViewer::showEditorHelp();
        else
            emit referenceRequested(QString());
    });
    m_referenceAction = makeAction(ID_HELP_REFERENCE, {});
    connect(m_referenceAction, &QAction::triggered, this, [this] {
        CScrivetView *view = activeView();
        // The selected text serves as the keyword; without an open script the request carries an
        // empty one, like the F1 fallback above.
        emit referenceRequested(view ? view->selectedLineText() : QString());
    });
    m_buildingStrategiesAction = makeAction(ID_BUILDING_STRATEGIES, {});
    connect(m_buildingStrategiesAction, &QAction::triggered, this, [] { CHelpViewer::showGuide(); });
    m_aboutAction = makeAction(ID_APP_ABOUT, {K(Qt::CTRL | Qt::Key_B)},
                               ThemeIcon("help-about", QStyle::SP_MessageBoxInformation, look));
    connect(m_aboutAction, &QAction::triggered, this, &CMainFrame::about);
    // Qt makes this action together with its What's This behaviour, so it cannot come from
    // makeAction; its icon, texts, shortcut and place in the window are therefore set here one by
    // one.
    m_contextHelpAction = QWhatsThis::createAction(this);
    m_contextHelpAction->setIcon(
        ThemeIcon("help-contextual", QStyle::SP_TitleBarContextHelpButton, look));
    m_contextHelpAction->setStatusTip(StatusPrompt(ID_CONTEXT_HELP));
    m_contextHelpAction->setToolTip(ToolTipText(ID_CONTEXT_HELP));
    m_contextHelpAction->setShortcut(K(Qt::SHIFT | Qt::Key_F1));
    addAction(m_contextHelpAction);
}

// Ctrl+F1: help on the keyword at the caret.
void CMainFrame::createKeywordHelpAction()
{
    using K = QKeySequence;

    m_keywordHelpAction = new QAction(this);
    m_keywordHelpAction->setShortcut(K(Qt::CTRL | Qt::Key_F1));
    // The action has no text and stands in no menu; being added to the window is what makes its
    // shortcut work.
    addAction(m_keywordHelpAction);
    // Keyword help asks the guide for the keyword; without the guide, the
    // vocabulary reference opens at it.
    connect(m_keywordHelpAction, &QAction::triggered, this, [this] {
        CScrivetView *view = activeView();
        const QString keyword = view ? view->selectKeyword() : QString();
        // No open script and no keyword at the caret both give an empty string, and the key then
        // does nothing.
        if (keyword.isEmpty())
            return;
        if (QFileInfo(CHelpViewer::guidePath()).isFile())
            CHelpViewer::showGuideAt(keyword);
        else
            emit referenceRequested(keyword);
    });
}

void CMainFrame::createMenus()
{
    QMenu *file = menuBar()->addMenu(ResourceString(IDS_MENU_FILE));
    file->addAction(m_newAction);
    file->addAction(m_openAction);
    file->addAction(m_closeAction);
    file->addAction(m_saveAction);
    file->addAction(m_saveAsAction);
    // This separator is kept because updateMenus hides it along with the print commands; the one
    // before the recent files is kept for updateRecentFileActions in the same way.
    m_printSeparator = file->addSeparator();
    file->addAction(m_printAction);
    file->addAction(m_printPreviewAction);
    file->addAction(m_printSetupAction);
    m_recentFileSeparator = file->addSeparator();
    // All the entries go into the menu now, used or not; from here on only their visibility and
    // text change, so the menu need not be rebuilt when the list does.
    for (QAction *action : std::as_const(m_recentFileActions))
        file->addAction(action);
    file->addSeparator();
    file->addAction(m_exitAction);

    m_editMenu = menuBar()->addMenu(ResourceString(IDS_MENU_EDIT));
    m_editMenu->addAction(m_undoAction);
    m_editMenu->addAction(m_redoAction);
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_cutAction);
    m_editMenu->addAction(m_copyAction);
    m_editMenu->addAction(m_pasteAction);
    m_editMenu->addAction(m_deleteAction);
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_selectAllAction);
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_findAction);
    m_editMenu->addAction(m_findNextAction);
    m_editMenu->addAction(m_findPreviousAction);
    m_editMenu->addAction(m_replaceAction);
    m_editMenu->addAction(m_goToLineAction);
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_matchingParenthesisAction);
    m_editMenu->addAction(m_toggleCommentAction);
    m_editMenu->addAction(m_formatDocumentAction);
    m_editMenu->addAction(m_formatSelectionAction);
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_completeAction);
    m_editMenu->addAction(m_goToDefinitionAction);
    // The title in the menu bar belongs to the menu's action, so that action is what updateMenus
    // shows or hides when the first script opens or the last one closes.
    m_editMenuAction = m_editMenu->menuAction();

    // Left empty for now: createToolBar fills it, because its first entry is the toolbar's own
    // show and hide action.
    m_viewMenu = menuBar()->addMenu(ResourceString(IDS_MENU_VIEW));

    m_toolsMenu = menuBar()->addMenu(ResourceString(IDS_MENU_TOOLS));
    m_toolsMenu->addAction(m_analyzeAction);
    m_toolsMenu->addAction(m_analyzerOptionsAction);
    m_toolsMenu->addSeparator();
    m_toolsMenu->addAction(m_settingsAction);
    m_toolsMenuAction = m_toolsMenu->menuAction();

    m_windowMenu = menuBar()->addMenu(ResourceString(IDS_MENU_WINDOW));
    // The list of script windows is rebuilt each time the menu is about to open, so windows may
    // come, go or change title in between without the menu being told.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &CMainFrame::updateWindowMenu);
    m_windowMenuAction = m_windowMenu->menuAction();
    updateWindowMenu();

    QMenu *help = menuBar()->addMenu(ResourceString(IDS_MENU_HELP));
    help->addAction(m_helpTopicsAction);
    help->addAction(m_buildingStrategiesAction);
    help->addAction(m_referenceAction);
    m_aboutSeparator = help->addSeparator();
    help->addAction(m_aboutAction);
}

// Builds the toolbar and then fills the View menu, so it has to run after createMenus and after
// the view actions exist.
void CMainFrame::createToolBar()
{
    m_toolBar = addToolBar(ResourceString(IDS_TOOLBAR));
    // QMainWindow's saveState and restoreState recognise a toolbar by its object name, so changing
    // it would lose a stored position.
    m_toolBar->setObjectName(QStringLiteral("toolbar"));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolBar->setMovable(true);
    m_toolBar->addAction(m_newAction);
    m_toolBar->addAction(m_openAction);
    // The toolbar keeps a fixed set of buttons: its Save is greyed, not
    // hidden like the menu's, while no script is open.
    m_saveButtonAction = new QAction(m_saveAction->icon(), m_saveAction->text(), this);
    m_saveButtonAction->setToolTip(m_saveAction->toolTip());
    m_saveButtonAction->setStatusTip(m_saveAction->statusTip());
    // The button passes its click on to the menu's Save, so there is one save handler. updateMenus
    // enables the two from the same flag.
    connect(m_saveButtonAction, &QAction::triggered, m_saveAction, &QAction::trigger);
    m_toolBar->addAction(m_saveButtonAction);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_findAction);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_cutAction);
    m_toolBar->addAction(m_copyAction);
    m_toolBar->addAction(m_pasteAction);
    m_toolBar->addAction(m_undoAction);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_analyzeAction);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_aboutAction);
    m_toolBar->addAction(m_contextHelpAction);

    // The toolbar supplies this action and keeps its mark in step with its visibility, so no
    // handler is needed as there is for the status bar.
    QAction *toggle = m_toolBar->toggleViewAction();
    toggle->setText(MenuText(ID_VIEW_TOOLBAR));
    toggle->setStatusTip(StatusPrompt(ID_VIEW_TOOLBAR));
    m_viewMenu->addAction(toggle);
    m_viewMenu->addAction(m_statusBarAction);
    m_viewMenu->addSeparator();
    for (const Switch &each : std::as_const(m_switches))
        m_viewMenu->addAction(each.action);
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(m_foldAllAction);
    m_viewMenu->addAction(m_unfoldAllAction);
    updateSwitches();
}

void CMainFrame::createStatusBar()
{
    QStatusBar *bar = statusBar();
    m_messagePane = new QLabel(bar);
    // Messages can carry file names and search texts; as plain text, a piece such as <b> is shown
    // as typed and not taken for markup.
    m_messagePane->setTextFormat(Qt::PlainText);
    bar->addWidget(m_messagePane, 1);
    m_caretPane = new QLabel(bar);
    m_caretPane->setTextFormat(Qt::PlainText);
    m_caretPane->setFixedWidth(CaretPaneWidth);
    bar->addPermanentWidget(m_caretPane);
    // This pane shows either the read-only or the overwrite text, and its minimum width is
    // measured from the read-only one.
    m_overwritePane = MakePane(bar, ResourceString(IDS_READ_ONLY_PANE));
    bar->addPermanentWidget(m_overwritePane);
    m_capsPane = MakePane(bar, ResourceString(IDS_CAPS_PANE));
    bar->addPermanentWidget(m_capsPane);
    m_numPane = MakePane(bar, ResourceString(IDS_NUM_PANE));
    bar->addPermanentWidget(m_numPane);
    // After the five panes: the problem count, a button that shows the
    // Problems panel.
    m_problemsButton = new QToolButton(bar);
    m_problemsButton->setObjectName(QStringLiteral("problemsButton"));
    m_problemsButton->setAutoRaise(true);
    m_problemsButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_problemsButton->hide();
    bar->addPermanentWidget(m_problemsButton);
    setMessageText(ResourceString(IDS_READY));
}

// Most commands and updates start here. Null means no active script window, or an MDI area already
// deleted by the destructor; the cast also gives null for a null window, so callers have one case
// to test.
CScrivetView *CMainFrame::activeView() const
{
    QMdiSubWindow *window = m_mdiArea ? m_mdiArea->activeSubWindow() : nullptr;
    auto *frame = qobject_cast<CChildFrame *>(window);
    return frame ? frame->view() : nullptr;
}

CScrivetDoc *CMainFrame::activeDocument() const
{
    CScrivetView *view = activeView();
    return view ? view->scriptDocument() : nullptr;
}

QList<CScrivetDoc *> CMainFrame::documents() const
{
    return m_documents;
}

// Returns a new list, so a caller may delete windows while walking it, as closeDocument does.
// Creation order keeps the numbers in the Window menu steady when another window is activated.
QList<CChildFrame *> CMainFrame::childFrames() const
{
    QList<CChildFrame *> frames;
    if (!m_mdiArea)
        return frames;
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *window : windows) {
        if (auto *frame = qobject_cast<CChildFrame *>(window))
            frames.append(frame);
    }
    return frames;
}

CScrivetDoc *CMainFrame::newDocument()
{
    CScrivetDoc *document = MakeDocument(this);
    // The count only goes up, so a number is not used twice in a session. The first new script
    // keeps the document's default title, the second gets the numbered title with 2, and closing
    // either does not free its number.
    ++m_untitledCount;
    if (m_untitledCount > 1)
        document->setTitle(Substitute(ResourceString(IDS_UNTITLED_NUMBERED),
                                      {DocumentString(DocString::DocName),
                                       QString::number(m_untitledCount)}));
    createChildFrame(document);
    return document;
}

CScrivetDoc *CMainFrame::openDocument(const QString &path)
{
    // Held by a unique_ptr until the file has been read, so a failed open deletes the document
    // before it gets a window or enters the list. After release the frame's list and the Qt parent
    // take over.
    std::unique_ptr<CScrivetDoc> document(MakeDocument(this));
    if (!document->OnOpenDocument(path))
        return nullptr;
    CScrivetDoc *opened = document.release();
    createChildFrame(opened);
    if (CScrivetApp *app = App())
        app->addRecentFile(opened->filePath());
    return opened;
}

CChildFrame *CMainFrame::createChildFrame(CScrivetDoc *document)
{
    // Only a document's first window registers it. newWindow comes here again with the same
    // document, and a second round of connections would make documentClosed run twice for one
    // closing.
    if (!m_documents.contains(document)) {
        m_documents.append(document);
        connect(document, &CScrivetDoc::lastViewRemoved, this,
                [this, document] { documentClosed(document); });
        // Listeners hear of the document before its first view: documentAdded comes here and
        // viewCreated further down, once the view has had its initial update.
        emit documentAdded(document);
        connect(document, &CScrivetDoc::titleChanged, this, &CMainFrame::updateCaption);
        connect(document, &CScrivetDoc::modificationChanged, this, &CMainFrame::updateCaption);
    }
    auto *frame = new CChildFrame(document, App() ? App()->editorOptions() : EditorOptions());
    m_mdiArea->addSubWindow(frame);
    CScrivetView *view = frame->view();
    view->OnInitialUpdate();
    emit viewCreated(view);
    // A view in the background can also report a caret change, for example when two windows show
    // the same document; only the active one may write to the pane.
    connect(view, &CScrivetView::caretTextChanged, this, [this, view](const QString &text) {
        if (view == activeView())
            setCaretText(text);
    });
    connect(view, &CScrivetView::overwriteModeChanged, this, &CMainFrame::updateLockPanes);
    connect(view, &QsciScintilla::textChanged, this, &CMainFrame::updateMenus);
    connect(view, &QsciScintilla::copyAvailable, this, &CMainFrame::updateMenus);
    connect(view, &CScrivetView::statusReported, this, [](int id, const QString &argument) {
        if (CScrivetApp *app = App())
            app->SetStatus(id, argument);
    });
    const QList<CScrivetView *> views = document->views();
    // The other windows on this document refresh their titles as well as the new one, while
    // windows on other documents are left alone.
    for (CChildFrame *each : childFrames()) {
        if (views.contains(each->view()))
            each->updateTitle();
    }
    frame->showMaximized();
    m_mdiArea->setActiveSubWindow(frame);
    return frame;
}

// Finds the window by its view, activates it and maximises it. A view that is in none of the
// windows changes nothing.
void CMainFrame::activateView(CScrivetView *view)
{
    for (CChildFrame *frame : childFrames()) {
        if (frame->view() == view) {
            m_mdiArea->setActiveSubWindow(frame);
            frame->showMaximized();
            return;
        }
    }
}

// Reached through the document's lastViewRemoved signal, whichever way its last window went. The
// document leaves the list before documentRemoved is sent, so a listener that calls documents() no
// longer finds it, yet the object is still alive for the listener's own cleanup.
void CMainFrame::documentClosed(CScrivetDoc *document)
{
    m_documents.removeAll(document);
    emit documentRemoved(document);
    // The call comes from inside a signal of this very document; deleting it at once would destroy
    // the sender while it is still emitting.
    document->deleteLater();
    for (CChildFrame *frame : childFrames())
        frame->updateTitle();
    updateMenus();
    updateCaption();
}

void CMainFrame::closeDocument(CScrivetDoc *document)
{
    // SaveModified returns false when the closing must not go on, and then no window is touched.
    // It is asked once for the document, not once for each of its windows.
    if (!document || !document->SaveModified())
        return;
    for (CChildFrame *frame : childFrames()) {
        // Deleting the last of the windows is what ends the document: its lastViewRemoved signal
        // leads to documentClosed, so nothing is removed from the list here.
        if (frame->scriptDocument() == document)
            delete frame;
    }
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // Every document is asked before the event is accepted, and the first refusal keeps the whole
    // window open with all its scripts. Documents saved before the refusal simply stay saved.
    for (CScrivetDoc *document : std::as_const(m_documents)) {
        if (!document->SaveModified()) {
            event->ignore();
            return;
        }
    }
    m_findDialog->hide();
    event->accept();
}

void CMainFrame::setMessageText(const QString &text)
{
    m_messagePane->setText(text);
    // Painted at once instead of at the next pass of the event loop, so that a message set just
    // before long work can be seen while the work runs.
    m_messagePane->repaint();
}

QString CMainFrame::messageText() const
{
    return m_messagePane->text();
}

void CMainFrame::setCaretText(const QString &text)
{
    m_caretPane->setText(text);
    // The pane's usual width, wider when the text needs it.
    const int needed = m_caretPane->fontMetrics().horizontalAdvance(text) + PaneMargin;
    // A text 60 pixels wide needs 68 and leaves the pane at 100; one of 110 needs 118 and widens
    // it. The next short text brings it back to 100.
    m_caretPane->setFixedWidth(std::max(CaretPaneWidth, needed));
}

QString CMainFrame::caretText() const
{
    return m_caretPane->text();
}

// Derives every command's state anew from the active view, so callers need not know what has
// changed. It runs on window activation, text, selection and clipboard changes and new editor
// options; a command that depends on anything else needs its own call here.
void CMainFrame::updateMenus()
{
    CScrivetView *view = activeView();
    const bool open = view != nullptr;
    // These disappear from the menus while no script is open, and their separators go with them so
    // that no stray line is left.
    for (QAction *action : {m_closeAction, m_saveAction, m_saveAsAction, m_printAction,
                            m_printPreviewAction, m_printSeparator, m_buildingStrategiesAction,
                            m_aboutSeparator}) {
        action->setVisible(open);
        action->setEnabled(open);
    }
    for (QAction *menu : {m_editMenuAction, m_toolsMenuAction, m_windowMenuAction})
        menu->setVisible(open);
    // Hiding a menu would not be enough for these: makeAction adds the actions to the window too,
    // where their shortcuts work without a menu, so they are disabled as well.
    for (QAction *action : {m_newWindowAction, m_cascadeAction, m_tileAction, m_arrangeIconsAction,
                            m_selectAllAction, m_findAction, m_findNextAction, m_findPreviousAction,
                            m_goToLineAction,
                            m_matchingParenthesisAction, m_saveButtonAction, m_goToDefinitionAction})
        action->setEnabled(open);
    // A command of the application has a target whether or not a script
    // is open.
    for (QAction *action : {m_analyzeAction, m_analyzerOptionsAction, m_settingsAction})
        action->setEnabled(true);

    // The test of open comes first in each of these conditions and keeps the null view from being
    // used; a new condition must keep that order.
    const bool writable = open && !view->isReadOnly();
    const bool selection = open && view->hasSelectedText();
    m_undoAction->setEnabled(writable && view->isUndoAvailable());
    m_redoAction->setEnabled(writable && view->isRedoAvailable());
    m_toggleCommentAction->setEnabled(writable);
    m_formatDocumentAction->setEnabled(writable);
    m_formatSelectionAction->setEnabled(writable);
    m_completeAction->setEnabled(writable);
    m_cutAction->setEnabled(writable && selection);
    m_deleteAction->setEnabled(writable && selection);
    // Copy changes nothing in the script, so it needs only a selection and stays available in a
    // read-only script, unlike Cut and Delete.
    m_copyAction->setEnabled(selection);
    m_pasteAction->setEnabled(open && view->canPaste());
    m_replaceAction->setEnabled(writable);
    // The option is read from the view's own copy, so without folding in that view both fold
    // commands are greyed.
    const bool folding = open && view->editorOptions().folding;
    m_foldAllAction->setEnabled(folding);
    m_unfoldAllAction->setEnabled(folding);
}

void CMainFrame::updateRecentFileActions()
{
    const QStringList files = App() ? App()->recentFiles() : QStringList();
    for (int i = 0; i < m_recentFileActions.size(); ++i) {
        QAction *action = m_recentFileActions.at(i);
        // Entries beyond the list's end are hidden, and files beyond the number of entries are not
        // shown.
        const bool used = i < files.size();
        action->setVisible(used);
        if (used) {
            QString name = QDir::toNativeSeparators(files.at(i));
            // An ampersand in a menu text marks the access key, so one in the path is doubled to
            // be shown as itself. The first file /tmp/a&b becomes "&1 /tmp/a&&b" and reads "1
            // /tmp/a&b", with 1 as its key.
            name.replace(QLatin1Char('&'), QLatin1String("&&"));
            action->setText(QLatin1Char('&') + QString::number(i + 1) + QLatin1Char(' ') + name);
            // The action's data keeps the path unaltered, since the text has native separators and
            // doubled ampersands and could not be opened as a file.
            action->setData(files.at(i));
        }
    }
    m_recentFileSeparator->setVisible(!files.isEmpty());
}

void CMainFrame::updateWindowMenu()
{
    // Clearing deletes the window entries and the separator, which the menu owns, but not the four
    // commands, which belong to the frame and are added again.
    m_windowMenu->clear();
    m_windowMenu->addAction(m_newWindowAction);
    m_windowMenu->addAction(m_cascadeAction);
    m_windowMenu->addAction(m_tileAction);
    m_windowMenu->addAction(m_arrangeIconsAction);
    const QList<CChildFrame *> frames = childFrames();
    if (frames.isEmpty())
        return;
    m_windowMenu->addSeparator();
    QMdiSubWindow *active = m_mdiArea->activeSubWindow();
    for (int i = 0; i < frames.size(); ++i) {
        CChildFrame *frame = frames.at(i);
        // The placeholder [*] is replaced by a modification mark only in window titles; a menu
        // would show it literally.
        QString title = frame->windowTitle().remove(QStringLiteral("[*]"));
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *action = m_windowMenu->addAction(QLatin1Char('&') + QString::number(i + 1)
                                                  + QLatin1Char(' ') + title);
        action->setCheckable(true);
        action->setChecked(frame == active);
        // The entry holds a bare pointer to the window, which is why the list must be rebuilt
        // before the menu is shown again.
        connect(action, &QAction::triggered, this, [this, frame] { activateView(frame->view()); });
    }
}

void CMainFrame::updateLockPanes()
{
    CScrivetView *view = activeView();
    // A read-only script shows that where typing's mode shows.
    m_overwritePane->setText(!view                   ? QString()
                             : view->isReadOnly()    ? ResourceString(IDS_READ_ONLY_PANE)
                             : view->overwriteMode() ? ResourceString(IDS_OVERWRITE_PANE)
                                                     : QString());
    // An empty query function and a platform that cannot tell the state come to the same: both
    // panes stay blank, as they do with the keys off.
    const std::optional<LockKeyState> keys = m_lockKeyQuery ? m_lockKeyQuery() : std::nullopt;
    m_capsPane->setText(keys && keys->capsLock ? ResourceString(IDS_CAPS_PANE) : QString());
    m_numPane->setText(keys && keys->numLock ? ResourceString(IDS_NUM_PANE) : QString());
}

// Replaces the source of the lock keys' state, QueryLockKeys by default, and refreshes the panes
// at once so that they do not show the old source's answer until the next key press.
void CMainFrame::setLockKeyQuery(std::function<std::optional<LockKeyState>()> query)
{
    m_lockKeyQuery = std::move(query);
    updateLockPanes();
}

bool CMainFrame::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // Caps Lock or Num Lock may have been pressed while another application had the keyboard, so
    // the panes are also refreshed when this one becomes active.
    case QEvent::ApplicationActivate:
        updateLockPanes();
        break;
    default:
        break;
    }
    // The filter only watches: the event goes on to the base class and then to its receiver.
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::updateCaption()
{
    m_caption = ResourceString(IDR_MAINFRAME);
    CScrivetDoc *document = activeDocument();
    if (document) {
        // Qt shows [*] as a modification mark while the window counts as modified and drops it
        // otherwise, so the title text itself need not change with each edit.
        const QString title = document->title() + QStringLiteral("[*]");
        const CScrivetView *view = activeView();
        m_caption += QStringLiteral(" - ")
            + (view && view->isReadOnly() ? FormatString(IDS_READ_ONLY_CAPTION, title) : title);
    }
    // m_caption has to be complete before this call, because setting the title raises a
    // WindowTitleChange event at once and changeEvent compares the title with it.
    setWindowTitle(m_caption);
    setWindowModified(document && document->isModified());
}

// A maximised script window would put its own caption together with this
// window's; the caption stays the one this frame chose.
void CMainFrame::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Setting the title raises the same event again, but by then title and caption agree and the
    // test ends the recursion. An empty caption means none has been chosen yet.
    if (event->type() == QEvent::WindowTitleChange && !m_caption.isEmpty()
        && windowTitle() != m_caption)
        setWindowTitle(m_caption);
}

void CMainFrame::fileOpen()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({DocumentString(DocString::FilterName),
                           ResourceString(IDS_ALL_FILES_FILTER)});
    FitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    // Several files can be chosen. One that yields no document is passed over and the rest are
    // still opened; each is shown in turn, so the last one ends up in front.
    for (const QString &file : files) {
        if (CScrivetDoc *document = App()->FindOrOpenDocument(file))
            App()->ShowDocument(document);
    }
}

void CMainFrame::openRecentFile()
{
    // The entries share this slot, so the sender tells which one was chosen. A direct call has no
    // sender and does nothing.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const QString path = action->data().toString();
    // A file that yields no document is taken off the recent list, so a path that has gone does
    // not keep being offered.
    if (CScrivetDoc *document = App()->FindOrOpenDocument(path))
        App()->ShowDocument(document);
    else
        App()->removeRecentFile(path);
}

void CMainFrame::newWindow()
{
    // The new window shows the same document and not a copy; createChildFrame sees that it is
    // registered already and adds only a window and a view.
    if (CScrivetDoc *document = activeDocument())
        createChildFrame(document);
}

// Lines the minimised windows up from the left along the bottom edge. With two of 160 by 30 pixels
// in an area 600 high, they go to (0, 570) and (160, 570); windows that are not minimised take no
// space in the row.
void CMainFrame::arrangeIcons()
{
    const QList<CChildFrame *> frames = childFrames();
    int x = 0;
    for (CChildFrame *frame : frames) {
        if (!frame->isMinimized())
            continue;
        const QSize size = frame->size();
        frame->move(x, m_mdiArea->viewport()->height() - size.height());
        x += size.width();
    }
}

void CMainFrame::showFindDialog()
{
    CScrivetView *view = activeView();
    if (!view)
        return;
    // The selected text is offered as the text to search for; the flag chooses between Find and
    // Replace in the one dialog.
    m_findDialog->start(false, view->selectedLineText());
}

void CMainFrame::showReplaceDialog()
{
    CScrivetView *view = activeView();
    if (!view || view->isReadOnly())
        return;
    m_findDialog->start(true, view->selectedLineText());
}

void CMainFrame::findNext(bool previous)
{
    CScrivetView *view = activeView();
    if (!view)
        return;
    FindRequest request = m_findDialog->request();
    // Find Previous goes the other way from the dialog's direction.
    request.backward = request.backward != previous;
    if (!request.isValid()) {
        // With nothing usable to search for yet, F3 opens the Find dialog instead of reporting a
        // failed search.
        showFindDialog();
        return;
    }
    if (!view->findNext(request)) {
        QApplication::beep();
        App()->SetStatus(IDS_NOT_FOUND, request.text);
    }
}

void CMainFrame::print()
{
    CScrivetView *view = activeView();
    if (!view)
        return;
    // Printing, the preview and the page setup all take their printer from the application and not
    // from a local one, whose settings would be lost when the command ends.
    QPrinter *printer = App()->printer();
    QPrintDialog dialog(printer, this);
    if (dialog.exec() == QDialog::Accepted)
        view->printDocument(printer);
}

void CMainFrame::printPreview()
{
    CScrivetView *view = activeView();
    if (!view)
        return;
    QPrintPreviewDialog preview(App()->printer(), this);
    // The preview asks for the pages through this signal, possibly more than once as its settings
    // change, and the view draws them with the same method that print uses.
    connect(&preview, &QPrintPreviewDialog::paintRequested, view, &CScrivetView::printDocument);
    preview.exec();
}

void CMainFrame::printSetup()
{
    QPageSetupDialog dialog(App()->printer(), this);
    dialog.exec();
}

void CMainFrame::goToLine()
{
    CScrivetView *view = activeView();
    if (!view)
        return;
    bool ok = false;
    const int current = view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                            view->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    const int line = QInputDialog::getInt(this, ResourceString(IDS_GOTO_LINE_TITLE),
                                          ResourceString(IDS_GOTO_LINE_PROMPT), current + 1, 1,
                                          std::max(view->lines(), 1), 1, &ok);
    // The line stands where Analyze puts an error's line.
    if (ok)
        view->showLine(line - 1, CScrivetView::LinesAboveJump);
    // The keyboard goes back to the script after Cancel too, so typing can go on at once.
    view->setFocus();
}

void CMainFrame::updateSwitches()
{
    const EditorOptions options = App() ? App()->editorOptions() : EditorOptions();
    for (const Switch &each : std::as_const(m_switches)) {
        // The marks follow the stored options here, so toggled is kept quiet and the handler that
        // stores options and applies them to the views does not run in answer.
        const QSignalBlocker quiet(each.action);
        each.action->setChecked(options.*each.option);
    }
}

void CMainFrame::about()
{
    CAboutDialog dialog(this);
    dialog.exec();
}
