// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_APP_MAINFRAME_H
#define SCRIVET_APP_MAINFRAME_H

#include "scrivet/app/lockkeys.h"
#include "scrivet/editor/editoroptions.h"

#include <QList>
#include <QMainWindow>

#include <functional>
#include <optional>

class CChildFrame;
class CFindReplaceDialog;
class CScrivetDoc;
class CScrivetView;
class QAction;
class QIcon;
class QKeySequence;
class QToolBar;
class QToolButton;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

// The main window: an MDI area of script windows, the two menu sets (no
// script open / a script open), the toolbar and the five status-bar panes.
// Owns its actions, menus, dialogs and the open documents; the MDI area owns
// the child frames, each of which owns its view.
class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    explicit CMainFrame(QWidget *parent = nullptr);
    ~CMainFrame() override;

    // The application commands of the Tools menu, enabled whenever the menu
    // is offered; the analyzer front end connects them.
    QAction *analyzeAction() const { return m_analyzeAction; }
    QAction *analyzerOptionsAction() const { return m_analyzerOptionsAction; }
    QAction *settingsAction() const { return m_settingsAction; }

    QMdiArea *mdiArea() const { return m_mdiArea; }
    // The status bar's count of the problems, before the caret pane.
    QToolButton *problemsButton() const { return m_problemsButton; }
    // The view of the active child window, its document; null when none.
    CScrivetView *activeView() const;
    CScrivetDoc *activeDocument() const;
    // Open documents, oldest first.
    QList<CScrivetDoc *> documents() const;
    // The script windows, oldest first.
    QList<CChildFrame *> childFrames() const;

    // A new empty script ("Untitled") in a window of its own.
    CScrivetDoc *newDocument();
    // Opens the file in a new document and window; null (after telling the
    // user why) when it cannot be read.
    CScrivetDoc *openDocument(const QString &path);
    // A new window, maximised, showing the document.
    CChildFrame *createChildFrame(CScrivetDoc *document);
    // Brings the window of the view to the front, maximised.
    void activateView(CScrivetView *view);

    // "Scrivet", with " - " and the active script's title when there is one
    // ("[*]" marks where a modified script shows its mark).
    QString caption() const { return m_caption; }

    // The first status-bar pane (messages) and the second (caret position).
    void setMessageText(const QString &text);
    QString messageText() const;
    void setCaretText(const QString &text);
    QString caretText() const;

    // How the Caps Lock and Num Lock panes learn the keys' state (by default
    // from the platform); the panes stay blank while it tells nothing.
    void setLockKeyQuery(std::function<std::optional<LockKeyState>()> query);

signals:
    // A document got its first window, lost its last.
    void documentAdded(CScrivetDoc *document);
    void documentRemoved(CScrivetDoc *document);
    void viewCreated(CScrivetView *view);
    // The vocabulary reference is asked for, at a keyword (or none).
    void referenceRequested(const QString &keyword);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Any key, and coming back to the editor, may have changed a lock key.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QAction *makeAction(int id, const QList<QKeySequence> &keys, const QIcon &icon = QIcon());
    void createActions();
    void createFileActions();
    void createEditActions();
    void createSearchActions();
    void createFormatActions();
    void createViewActions();
    void createFoldActions();
    void createToolsActions();
    void createWindowActions();
    void createHelpActions();
    void createKeywordHelpAction();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void updateMenus();
    void updateRecentFileActions();
    void updateWindowMenu();
    void updateLockPanes();
    void updateCaption();
    void updateSwitches();
    void documentClosed(CScrivetDoc *document);
    void closeDocument(CScrivetDoc *document);

    void fileOpen();
    void openRecentFile();
    void newWindow();
    void arrangeIcons();
    void showFindDialog();
    void showReplaceDialog();
    void findNext(bool previous);
    void goToLine();
    void print();
    void printPreview();
    void printSetup();
    void about();

    std::function<std::optional<LockKeyState>()> m_lockKeyQuery;
    QMdiArea *m_mdiArea = nullptr;
    QList<CScrivetDoc *> m_documents;
    CFindReplaceDialog *m_findDialog = nullptr;
    QToolBar *m_toolBar = nullptr;
    int m_untitledCount = 0;
    QString m_caption;

    QLabel *m_messagePane = nullptr;
    QToolButton *m_problemsButton = nullptr;
    QLabel *m_caretPane = nullptr;
    QLabel *m_overwritePane = nullptr;
    QLabel *m_capsPane = nullptr;
    QLabel *m_numPane = nullptr;

    QMenu *m_editMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_toolsMenu = nullptr;
    QMenu *m_windowMenu = nullptr;
    QAction *m_editMenuAction = nullptr;
    QAction *m_toolsMenuAction = nullptr;
    QAction *m_windowMenuAction = nullptr;

    QAction *m_newAction = nullptr;
    QAction *m_openAction = nullptr;
    QAction *m_closeAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_saveAsAction = nullptr;
    QAction *m_printAction = nullptr;
    QAction *m_printPreviewAction = nullptr;
    QAction *m_printSetupAction = nullptr;
    QAction *m_printSeparator = nullptr;
    QList<QAction *> m_recentFileActions;
    QAction *m_recentFileSeparator = nullptr;
    QAction *m_exitAction = nullptr;

    QAction *m_saveButtonAction = nullptr;

    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_cutAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_pasteAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_selectAllAction = nullptr;
    QAction *m_findAction = nullptr;
    QAction *m_findNextAction = nullptr;
    QAction *m_findPreviousAction = nullptr;
    QAction *m_foldAllAction = nullptr;
    QAction *m_unfoldAllAction = nullptr;
    QAction *m_replaceAction = nullptr;
    QAction *m_goToLineAction = nullptr;
    QAction *m_matchingParenthesisAction = nullptr;
    QAction *m_toggleCommentAction = nullptr;
    QAction *m_formatDocumentAction = nullptr;
    QAction *m_formatSelectionAction = nullptr;
    QAction *m_completeAction = nullptr;
    QAction *m_goToDefinitionAction = nullptr;
    QAction *m_referenceAction = nullptr;

    struct Switch
    {
        QAction *action;
        bool EditorOptions::*option;
    };
    QList<Switch> m_switches;

    QAction *m_statusBarAction = nullptr;

    QAction *m_analyzeAction = nullptr;
    QAction *m_analyzerOptionsAction = nullptr;
    QAction *m_settingsAction = nullptr;

    QAction *m_newWindowAction = nullptr;
    QAction *m_cascadeAction = nullptr;
    QAction *m_tileAction = nullptr;
    QAction *m_arrangeIconsAction = nullptr;

    QAction *m_helpTopicsAction = nullptr;
    QAction *m_buildingStrategiesAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QAction *m_aboutSeparator = nullptr;
    QAction *m_contextHelpAction = nullptr;
    QAction *m_keywordHelpAction = nullptr;
};

#endif
