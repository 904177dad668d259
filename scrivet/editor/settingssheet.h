// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_SETTINGSSHEET_H
#define SCRIVET_EDITOR_SETTINGSSHEET_H

#include "scrivet/editor/editoroptions.h"
#include "scrivet/editor/tokenformat.h"
#include "scrivet/widgets/propertypage.h"
#include "scrivet/widgets/propertysheet.h"

#include <QColor>
#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>

class QCheckBox;
class QFontDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

// What the font chooser returns: the font (face, size, weight, italic,
// underline, strike-out) and its colour.
struct CFontChoice
{
    QFont font;
    QColor colour;
};

// The font chooser of the Format page: fixed-pitch faces only, with the
// effects and a colour. Owns its controls.
class CFontChooserDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CFontChooserDlg(const CFontChoice &initial, QWidget *parent = nullptr);

    CFontChoice choice() const;
    QFontDialog *fontDialog() const { return m_fontDialog; }
    void setColour(const QColor &colour);

private:
    void chooseColour();

    QFontDialog *m_fontDialog;
    // The dialog's size box, given a validator for tenths of a point.
    QLineEdit *m_sizeEdit = nullptr;
    QPushButton *m_colourButton;
    QColor m_colour;
};

// "Editor": the four editor options, on a copy. Owns its controls.
class CEditorPage : public CPropertyPage
{
    Q_OBJECT
public:
    explicit CEditorPage(QWidget *parent = nullptr);

    void setOptions(const EditorOptions &options) { m_options = options; }
    const EditorOptions &options() const { return m_options; }

    // Refuses a tab size that is not a whole number from 1 to 32.
    bool storeControls() override;

protected:
    void fillControls() override;

private:
    EditorOptions m_options;
    QCheckBox *m_readOnly;
    QCheckBox *m_autoWordSelection;
    QCheckBox *m_wordWrap;
    QLineEdit *m_tabSize;
};

// "View": the switches of the View menu (line numbers, folding, background
// analysis, ...), on a copy of the options. Owns its controls.
class CViewPage : public CPropertyPage
{
    Q_OBJECT
public:
    explicit CViewPage(QWidget *parent = nullptr);

    void setOptions(const EditorOptions &options) { m_options = options; }
    // The switches of options set as on this page.
    void storeInto(EditorOptions &options) const;
    bool storeControls() override;

protected:
    void fillControls() override;

private:
    EditorOptions m_options;
    QList<QCheckBox *> m_switches; // in the order of EditorSwitches()
};

// "Format": the eight token formats, on a copy. Change... edits the
// selected element's format; face and size are shared by all eight, effects
// and colour stay each element's own. Owns its controls.
class CFormatPage : public CPropertyPage
{
    Q_OBJECT
public:
    // Shows the chooser for an initial choice; nothing when cancelled.
    using FontChooser = std::function<std::optional<CFontChoice>(QWidget *parent,
                                                                const CFontChoice &initial)>;

    explicit CFormatPage(QWidget *parent = nullptr);

    void setFormats(const TokenFormats &formats) { m_formats = formats; }
    const TokenFormats &formats() const { return m_formats; }

    // Replaces the font dialog (the default is CFontChooserDlg).
    void setFontChooser(FontChooser chooser) { m_chooseFont = std::move(chooser); }

    void change();

    // "Courier New, 9 pt, Bold": face, whole points and the effects that
    // are on; the colour is not described.
    static QString Describe(const TokenFormat &format);

protected:
    void fillControls() override;

private:
    void showPreview();

    TokenFormats m_formats;
    FontChooser m_chooseFont;
    QListWidget *m_elements;
    QLabel *m_description;
    QTextEdit *m_sample;
};

// "Settings": the editor options and the token formats. Owns its pages.
class CSettingsSheet : public CPropertySheet
{
    Q_OBJECT
public:
    explicit CSettingsSheet(QWidget *parent = nullptr);

    CEditorPage *editorPage() const { return m_editor; }
    CFormatPage *formatPage() const { return m_format; }
    CViewPage *viewPage() const { return m_view; }

    // The sheet on the options and formats given; OK puts the pages' values
    // into them and returns true, Cancel leaves them as they were.
    static bool run(EditorOptions &options, TokenFormats &formats, QWidget *parent);

private:
    CEditorPage *m_editor;
    CFormatPage *m_format;
    CViewPage *m_view;
};

#endif
