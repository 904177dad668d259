// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_SCRIVETDOC_H
#define SCRIVET_EDITOR_SCRIVETDOC_H

#include "scrivet/editor/tokenformat.h"
#include "scrivet/editor/safesave.h"
#include "scrivet/editor/scripttext.h"

#include <Qsci/qscidocument.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDiskCopyWatch;
class CScrivetView;
class QsciScintilla;

// One script: its file's path, its text and the form of its bytes
// (encoding, line breaks). The text is the file's bytes as they are, in a
// Scintilla document that every view of the script shows; the document
// keeps it in an editor of its own that is never shown, so that it can be
// read, edited and saved without a view. The views belong to their windows
// and only register here.
class CScrivetDoc : public QObject
{
    Q_OBJECT

public:
    // A document coloured with the default formats, or with those given.
    explicit CScrivetDoc(QObject *parent = nullptr);
    explicit CScrivetDoc(const TokenFormats &formats, QObject *parent = nullptr);
    ~CScrivetDoc() override;

    // The text that the views show.
    QsciDocument textDocument() const;

    // The file's path; empty for a script that was never saved.
    QString filePath() const { return m_filePath; }
    // The file's name, or "Untitled" (numbered) for a new script.
    QString title() const { return m_title; }
    void setTitle(const QString &title);

    bool isModified() const;
    // The text as it is now is the saved text.
    void markUnmodified();

    TextEncoding encoding() const { return m_form.encoding; }
    LineBreak lineBreak() const { return m_form.lineBreak; }

    // The bytes exactly as they are saved, and the text they show.
    QByteArray bytes() const;
    // The same bytes where the buffer keeps them, without a copy; valid
    // until the text next changes.
    std::string_view bytesView() const;
    QString text() const;
    // Inserts text at a byte position as an edit of the user's (undoable,
    // marking the script modified); false, changing nothing, when the
    // script's encoding cannot store it.
    bool insertText(qsizetype position, const QString &text);
    // The text in the script's encoding; nothing when it cannot store it.
    std::optional<QByteArray> encode(const QString &text) const;

    // Reports "Opening '%s' ...", then reads the file and reports "Ready";
    // on failure reports why and leaves the document as it was.
    bool OnOpenDocument(const QString &path);
    // Reports "Saving '%s' ...", then writes the file and reports "Ready";
    // on failure reports why and marks nothing saved. When the file was
    // changed outside since the editor read or wrote it, asks first whether
    // to replace those changes; false when the user declines.
    bool OnSaveDocument(const QString &path);

    // Reading and writing without messages; on failure *error says why.
    // Reading a file that a save in place left with a safety copy that
    // differs from it (the save never finished) first offers to put the
    // copy's content back. A write that goes in place reports the safety
    // copy's path on the status bar before it begins.
    bool readFile(const QString &path, QString *error);
    bool writeFile(const QString &path, QString *error);
    // How saves are made (the safety copies' folder, the writer); tests
    // put in one that fails.
    void setSaveOptions(const SafeSaveOptions &options) { m_saveOptions = options; }

    // Save to the file, through Save As for a script without one.
    bool save();
    bool saveAs();
    // For a modified script, asks whether to save it: true unless the user
    // cancels or the save fails.
    bool SaveModified();

    // The views showing this document, in the order they were made.
    QList<CScrivetView *> views() const { return m_views; }
    CScrivetView *firstView() const { return m_views.value(0); }
    void addView(CScrivetView *view);
    void removeView(CScrivetView *view);

    // The formats the document is coloured with; its views follow them.
    const TokenFormats &tokenFormats() const { return m_tokenFormats; }
    void setTokenFormats(const TokenFormats &formats);
    // The prefix words of typed operands its vocabulary declares, which its
    // views colour as keywords with their colons; none at first.
    const std::vector<std::string> &operandPrefixes() const { return m_operandPrefixes; }
    // Reports operandPrefixesChanged when they differ from the last.
    void setOperandPrefixes(const std::vector<std::string> &words);

signals:
    void titleChanged();
    // The last view went away: the document is no longer shown anywhere.
    void lastViewRemoved();
    void modificationChanged(bool modified);
    // The text was replaced by a file's, possibly of another form.
    void textLoaded();
    // Any change of the text: an edit, an undo, a file read. Reported from
    // the event loop, once for the changes made since the last report.
    void textChanged();
    // The text was written to the file (Save or Save As).
    void saved();
    void tokenFormatsChanged();
    void operandPrefixesChanged();
    // A status-bar message: a string-table id and its "%s" argument.
    void statusReported(int id, const QString &argument);
    // A failure the user must be told of, as the full text to show.
    void errorReported(const QString &text);
    // Save As wrote the document to a new file.
    void savedAs(const QString &path);

private:
    void applyForm();
    // The file changed outside the editor: offers to read it again.
    void offerReload();
    // The file's path names something else now: offers Save As.
    void offerSaveAs();
    // A safety copy of the file left by a save that never finished: offers
    // to put its content back; false when that was accepted and failed.
    bool offerRestore(const QString &path, QString *error);

    TokenFormats m_tokenFormats;
    std::vector<std::string> m_operandPrefixes;
    std::unique_ptr<QsciScintilla> m_buffer;
    CDiskCopyWatch *m_diskCopy = nullptr;
    SafeSaveOptions m_saveOptions;
    bool m_offeringReload = false;
    bool m_bufferChangePending = false;
    QString m_filePath;
    QString m_title;
    ScriptForm m_form;
    QList<CScrivetView *> m_views;
};

#endif
