#ifndef SCRIVET_EDITOR_SCRIVETDOC_H
#define SCRIVET_EDITOR_SCRIVETDOC_H

#include "scrivet/editor/scripttext.h"
#include "scrivet/editor/tokenformat.h"

#include <QList>
#include <QObject>
#include <QString>

class CDiskCopyWatch;
class CScriptHighlighter;
class CScrivetView;
class QTextDocument;

// One script: its file's path, its text and the byte form (encoding, line
// breaks) that saving keeps. Owns its text document, which owns the
// highlighter; the views belong to their windows and only register here.
class CScrivetDoc : public QObject
{
    Q_OBJECT

public:
    // A document coloured with the default formats, or with those given.
    explicit CScrivetDoc(QObject *parent = nullptr);
    explicit CScrivetDoc(const TokenFormats &formats, QObject *parent = nullptr);
    ~CScrivetDoc() override;

    QTextDocument *textDocument() const { return m_textDocument; }
    CScriptHighlighter *highlighter() const { return m_highlighter; }

    // The file's path; empty for a script that was never saved.
    QString filePath() const { return m_filePath; }
    // The file's name, or "Untitled" (numbered) for a new script.
    QString title() const { return m_title; }
    void setTitle(const QString &title);

    bool isModified() const;
    void setModified(bool modified);

    TextEncoding encoding() const { return m_encoding; }
    LineBreak lineBreak() const { return m_lineBreak; }

    // The text exactly as it is saved, before encoding (lines separated by
    // '\n', stand-ins in place).
    QString text() const;

    // Reports "Opening '%s' ...", then reads the file and reports "Ready";
    // on failure reports why and leaves the document as it was.
    bool OnOpenDocument(const QString &path);
    // Reports "Saving '%s' ...", then writes the file and reports "Ready";
    // on failure reports why and marks nothing saved. When the file was
    // changed outside since the editor read or wrote it, asks first whether
    // to replace those changes; false when the user declines.
    bool OnSaveDocument(const QString &path);

    // Reading and writing without messages; on failure *error says why.
    bool readFile(const QString &path, QString *error);
    bool writeFile(const QString &path, QString *error);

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

    // The formats the document is coloured with; its views take the Symbol
    // format as their own.
    const TokenFormats &tokenFormats() const { return m_tokenFormats; }
    void setTokenFormats(const TokenFormats &formats);

signals:
    void titleChanged();
    // The last view went away: the document is no longer shown anywhere.
    void lastViewRemoved();
    void modificationChanged(bool modified);
    // A status-bar message: a string-table id and its "%s" argument.
    void statusReported(int id, const QString &argument);
    // A failure the user must be told of, as the full text to show.
    void errorReported(const QString &text);
    // Save As wrote the document to a new file.
    void savedAs(const QString &path);

private:
    // The file changed outside the editor: offers to read it again.
    void offerReload();

    TokenFormats m_tokenFormats;
    CDiskCopyWatch *m_diskCopy = nullptr;
    bool m_offeringReload = false;
    QTextDocument *m_textDocument = nullptr;
    CScriptHighlighter *m_highlighter = nullptr;
    QString m_filePath;
    QString m_title;
    TextEncoding m_encoding = TextEncoding::Utf8;
    LineBreak m_lineBreak = PlatformLineBreak();
    QList<CScrivetView *> m_views;
};

#endif
