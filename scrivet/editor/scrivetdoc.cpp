// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/scrivetdoc.h"

#include "scrivet/editor/diskcopywatch.h"
#include "scrivet/editor/regularfile.h"
#include "scrivet/editor/safesave.h"
#include "scrivet/res/strings.h"
#include "scrivet/widgets/messagebox.h"
#include "scrivet/widgets/scriptfiledialog.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

using Sci = QsciScintillaBase;

// Keeps a script's text in a hidden Scintilla buffer and moves it between there and the disk.
// Opening runs through OnOpenDocument to readFile, which settles any leftover safety copy before
// it fills the buffer; save and saveAs run through OnSaveDocument to writeFile. A successful load
// or save hands its bytes to the disk watch, whose signals come back as offerReload and
// offerSaveAs. The form found at loading sets the buffer's code page and line breaks and decides
// how later text is encoded.
QWidget *DialogParent()
{
    return QApplication::activeWindow();
}

// Works on UTF-16 units; a character beyond U+FFFF fails too, since both its surrogates are above
// 0xFF.
bool FitsLatin1(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}


} // namespace

CScrivetDoc::CScrivetDoc(QObject *parent)
    : CScrivetDoc(DefaultTokenFormats(), parent)
{
}

CScrivetDoc::CScrivetDoc(const TokenFormats &formats, QObject *parent)
    : QObject(parent)
    , m_tokenFormats(formats)
    , m_buffer(std::make_unique<QsciScintilla>())
    , m_title(DocumentString(DocString::DocName))
{
    applyForm();
    // The buffer is never shown: it hears only the notices before a change,
    // which cost QScintilla no count of the text, and the document's
    // textChanged follows from the event loop, once for the changes before.
    m_buffer->SendScintilla(Sci::SCI_SETMODEVENTMASK, long(Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE));
    connect(m_buffer.get(), &QsciScintillaBase::SCN_MODIFIED, this, [this] {
        if (m_bufferChangePending)
            return;
        m_bufferChangePending = true;
        // Queued because the notice comes before the change: a slot run at once would still read
        // the old text. With the document as context, the call is dropped if the document is
        // destroyed first.
        QMetaObject::invokeMethod(this, [this] {
            // Cleared before the signal, so that a change made by one of its slots queues a notice
            // of its own.
            m_bufferChangePending = false;
            emit textChanged();
        }, Qt::QueuedConnection);
    });
    m_diskCopy = new CDiskCopyWatch(this);
    connect(m_diskCopy, &CDiskCopyWatch::changedOutside, this, &CScrivetDoc::offerReload);
    connect(m_diskCopy, &CDiskCopyWatch::replacedByNonFile, this, &CScrivetDoc::offerSaveAs);
    connect(m_buffer.get(), &QsciScintilla::modificationChanged, this,
            &CScrivetDoc::modificationChanged);
}

CScrivetDoc::~CScrivetDoc()
{
    // The views go with their windows; the buffer must not report to them.
    disconnect(m_buffer.get(), nullptr, this, nullptr);
}

// Hands out the buffer's own document, not a copy of the text: an editor that takes it edits the
// same bytes and shares the undo history.
QsciDocument CScrivetDoc::textDocument() const
{
    return m_buffer->document();
}

// Changes only how Scintilla reads the bytes and which break a new line gets; text already in the
// buffer is not converted.
void CScrivetDoc::applyForm()
{
    m_buffer->SendScintilla(Sci::SCI_SETCODEPAGE,
                            m_form.encoding == TextEncoding::Utf8 ? Sci::SC_CP_UTF8 : 0);
    m_buffer->SendScintilla(Sci::SCI_SETEOLMODE, m_form.lineBreak == LineBreak::CrLf
                                                     ? Sci::SC_EOL_CRLF
                                                     : Sci::SC_EOL_LF);
}

void CScrivetDoc::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

bool CScrivetDoc::isModified() const
{
    return m_buffer->SendScintilla(Sci::SCI_GETMODIFY) != 0;
}

void CScrivetDoc::markUnmodified()
{
    m_buffer->SendScintilla(Sci::SCI_SETSAVEPOINT);
}

QByteArray CScrivetDoc::bytes() const
{
    const std::string_view view = bytesView();
    return QByteArray(view.data(), qsizetype(view.size()));
}

// Points straight into Scintilla's memory, so the view holds only until the text next changes. Use
// bytes() for a copy that must outlive that.
std::string_view CScrivetDoc::bytesView() const
{
    const long length = m_buffer->SendScintilla(Sci::SCI_GETLENGTH);
    const auto *data = reinterpret_cast<const char *>(
        m_buffer->SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
    return std::string_view(data, std::size_t(length));
}

QString CScrivetDoc::text() const
{
    const QByteArray raw = bytes();
    return m_form.encoding == TextEncoding::Utf8 ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
}

std::optional<QByteArray> CScrivetDoc::encode(const QString &text) const
{
    if (m_form.encoding == TextEncoding::Utf8)
        return text.toUtf8();
    // Checked first because toLatin1 would not fail on other characters but replace them, losing
    // text silently.
    if (!FitsLatin1(text))
        return std::nullopt;
    return text.toLatin1();
}

// The position counts bytes, not characters: in a UTF-8 script the place after a leading é is 2.
// False means that the script's encoding cannot hold the text and nothing was inserted.
bool CScrivetDoc::insertText(qsizetype position, const QString &text)
{
    const std::optional<QByteArray> encoded = encode(text);
    if (!encoded)
        return false;
    m_buffer->SendScintilla(Sci::SCI_INSERTTEXT, long(position), encoded->constData());
    return true;
}

bool CScrivetDoc::OnOpenDocument(const QString &path)
{
    emit statusReported(IDS_OPENING, path);
    QString error;
    const bool read = readFile(path, &error);
    emit statusReported(IDS_READY, QString());
    if (read)
        return true;
    emit errorReported(Substitute(ResourceString(IDS_OPEN_FAILED), {path, error}));
    return false;
}

bool CScrivetDoc::OnSaveDocument(const QString &path)
{
    // Asks only when the target is the document's own file; saving to another path skips the
    // question. Declining returns false without an error report, as the user made the choice.
    if (QFileInfo(path).absoluteFilePath() == m_filePath && m_diskCopy->diskDiffers()) {
        const QMessageBox::StandardButton answer = ShowMessageBox(
            DialogParent(), QMessageBox::Warning, FormatString(IDS_OVERWRITE_CHANGED, m_filePath),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    emit statusReported(IDS_SAVING, path);
    QString error;
    const bool written = writeFile(path, &error);
    emit statusReported(IDS_READY, QString());
    if (written) {
        emit saved();
        return true;
    }
    emit errorReported(Substitute(ResourceString(IDS_SAVE_FAILED), {path, error}));
    return false;
}

// Whatever can fail comes before the buffer is touched, so a failed load leaves the text, form,
// path and title as they were.
bool CScrivetDoc::readFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        *error = ResourceString(IDS_IS_FOLDER);
        return false;
    }
    if (!offerRestore(info.absoluteFilePath(), error))
        return false;
    QFile file(path);
    if (!OpenRegularFile(file, error))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading broke off, so only the error state tells a
    // short read from a whole file.
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    m_form = DetectScriptForm(bytes);
    // Loading is no edit: it bypasses read-only, leaves no undo step and
    // ends at the save point.
    const long readOnly = m_buffer->SendScintilla(Sci::SCI_GETREADONLY);
    m_buffer->SendScintilla(Sci::SCI_SETREADONLY, 0L);
    m_buffer->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0L);
    m_buffer->SendScintilla(Sci::SCI_CLEARALL);
    // Done while the buffer is empty, so that neither the old text nor the new is ever read in the
    // other's code page.
    applyForm();
    // The length goes along, so null bytes in the file do not cut the text short.
    m_buffer->SendScintilla(Sci::SCI_ADDTEXT, bytes.size(), bytes.constData());
    m_buffer->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1L);
    // Switching collection off keeps the steps recorded earlier; left in place, they would be
    // undone against a text they do not belong to.
    m_buffer->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
    m_buffer->SendScintilla(Sci::SCI_SETREADONLY, readOnly);
    m_buffer->SendScintilla(Sci::SCI_SETSAVEPOINT);
    // Set before the signals below, so that their slots already see the new path.
    m_filePath = info.absoluteFilePath();
    m_diskCopy->track(m_filePath, bytes);
    setTitle(info.fileName());
    emit textLoaded();
    return true;
}

// True means that opening may go on: there was no readable copy, it matched the file, the user
// declined it, or it was restored. False comes only from a restore that failed. A declined copy
// stays on disk, so the next opening asks again while the two differ.
bool CScrivetDoc::offerRestore(const QString &path, QString *error)
{
    const QString copyPath = SafetyCopyPath(path, m_saveOptions.backupFolder);
    QFile copy(copyPath);
    QString copyError;
    if (!OpenRegularFile(copy, &copyError))
        return true;
    const QByteArray kept = copy.readAll();
    copy.close();
    QFile file(path);
    QString fileError;
    if (OpenRegularFile(file, &fileError) && file.readAll() == kept) {
        // The save or its undoing finished after all.
        RemoveSafetyCopy(copyPath);
        return true;
    }
    // Released before the restore writes to the same path, since Windows can refuse to replace an
    // open file.
    file.close();
    const QMessageBox::StandardButton answer = ShowMessageBox(
        DialogParent(), QMessageBox::Warning,
        Substitute(ResourceString(IDS_RESTORE_SAFETY_COPY), {path, QDir::toNativeSeparators(copyPath)}),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return true;
    SafeSaveOptions options = m_saveOptions;
    // A restore is not a save of this document, so any in-place callback in the stored options is
    // dropped.
    options.savingInPlace = {};
    if (!SaveFileSafely(path, kept, error, options))
        return false;
    // Only now are the kept bytes in the file itself; removing the copy earlier could lose them if
    // the write failed.
    RemoveSafetyCopy(copyPath);
    return true;
}

bool CScrivetDoc::writeFile(const QString &path, QString *error)
{
    // One copy serves both the save and the disk watch, so what is tracked is exactly what was
    // written.
    const QByteArray data = bytes();
    SafeSaveOptions options = m_saveOptions;
    options.savingInPlace = [this, path](const QString &copy) {
        emit statusReported(IDS_SAVING_IN_PLACE, QDir::toNativeSeparators(copy));
    };
    if (!SaveFileSafely(path, data, error, options)) {
        // Whatever the failed write left in the file is the editor's doing,
        // not a change made outside.
        if (QFileInfo(path).absoluteFilePath() == m_filePath)
            m_diskCopy->ownWriteFailed();
        return false;
    }
    const QFileInfo info(path);
    // Path, title and save point move only after a successful write; a failed one leaves the
    // document modified under its old name.
    m_filePath = info.absoluteFilePath();
    m_diskCopy->track(m_filePath, data);
    setTitle(info.fileName());
    markUnmodified();
    return true;
}

void CScrivetDoc::offerReload()
{
    if (m_offeringReload || m_filePath.isEmpty())
        return;
    // The message box runs its own event loop, in which the watch can signal again. offerSaveAs
    // shares the flag, so the two never stack their questions.
    m_offeringReload = true;
    // With edits made here, the default keeps them.
    const bool modified = isModified();
    const int question = modified ? IDS_RELOAD_CHANGED_MODIFIED : IDS_RELOAD_CHANGED;
    const QMessageBox::StandardButton answer =
        ShowMessageBox(DialogParent(), QMessageBox::Question, FormatString(question, m_filePath),
                       QMessageBox::Yes | QMessageBox::No, modified ? QMessageBox::No : QMessageBox::Yes);
    m_offeringReload = false;
    if (answer != QMessageBox::Yes)
        return;
    QString error;
    // Loads as opening does, which empties the undo history: edits given up here cannot be brought
    // back by undo.
    if (!readFile(m_filePath, &error))
        emit errorReported(Substitute(ResourceString(IDS_OPEN_FAILED), {m_filePath, error}));
}

void CScrivetDoc::offerSaveAs()
{
    if (m_offeringReload || m_filePath.isEmpty())
        return;
    m_offeringReload = true;
    const QMessageBox::StandardButton answer =
        ShowMessageBox(DialogParent(), QMessageBox::Warning, FormatString(IDS_REPLACED_BY_NON_FILE, m_filePath),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    m_offeringReload = false;
    if (answer == QMessageBox::Yes)
        saveAs();
}

bool CScrivetDoc::save()
{
    if (m_filePath.isEmpty())
        return saveAs();
    return OnSaveDocument(m_filePath);
}

bool CScrivetDoc::saveAs()
{
    QFileDialog dialog(DialogParent());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({DocumentString(DocString::FilterName),
                           ResourceString(IDS_ALL_FILES_FILTER)});
    // Drops the first character of the extension: ".abc" becomes "abc".
    dialog.setDefaultSuffix(DocumentString(DocString::FilterExt).mid(1));
    if (m_filePath.isEmpty())
        dialog.selectFile(m_title);
    else
        dialog.selectFile(m_filePath);
    FitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().constFirst();
    // Choosing the document's current file again still brings the question about changes made
    // outside.
    if (!OnSaveDocument(path))
        return false;
    // By now writeFile has stored the chosen path in absolute form, and saved() has already gone
    // out.
    emit savedAs(m_filePath);
    return true;
}

// True means that the caller may discard the text, not that it was saved: answering No returns
// true with the edits still unsaved. Cancel, a failed save and a dismissed file dialog all give
// false.
bool CScrivetDoc::SaveModified()
{
    if (!isModified())
        return true;
    const QMessageBox::StandardButton answer =
        ShowMessageBox(DialogParent(), QMessageBox::Question, FormatString(IDS_SAVE_CHANGES, m_title),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::No)
        return true;
    return save();
}

void CScrivetDoc::addView(CScrivetView *view)
{
    if (!m_views.contains(view))
        m_views.append(view);
}

void CScrivetDoc::removeView(CScrivetView *view)
{
    // Removing a view that was not listed emits nothing, even when the list is already empty.
    if (m_views.removeAll(view) > 0 && m_views.isEmpty())
        emit lastViewRemoved();
}

// Signals even when the formats are equal to the old ones, unlike setOperandPrefixes.
void CScrivetDoc::setTokenFormats(const TokenFormats &formats)
{
    m_tokenFormats = formats;
    emit tokenFormatsChanged();
}

void CScrivetDoc::setOperandPrefixes(const std::vector<std::string> &words)
{
    // Equal lists stop here, sparing the editors a needless restyling. Order counts: the same
    // words rearranged are a change.
    if (words == m_operandPrefixes)
        return;
    m_operandPrefixes = words;
    emit operandPrefixesChanged();
}
