#include "scrivet/editor/scrivetdoc.h"

#include "scrivet/editor/diskcopywatch.h"
#include "scrivet/editor/safesave.h"
#include "scrivet/editor/scripthighlighter.h"
#include "scrivet/res/strings.h"
#include "scrivet/widgets/messagebox.h"
#include "scrivet/widgets/scriptfiledialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextDocumentLayout>
#include <QTextDocument>

namespace {

QWidget *DialogParent()
{
    return QApplication::activeWindow();
}

} // namespace

CScrivetDoc::CScrivetDoc(QObject *parent)
    : CScrivetDoc(DefaultTokenFormats(), parent)
{
}

CScrivetDoc::CScrivetDoc(const TokenFormats &formats, QObject *parent)
    : QObject(parent)
    , m_tokenFormats(formats)
    , m_textDocument(new QTextDocument(this))
    , m_title(DocumentString(DocString::DocName))
{
    m_textDocument->setDocumentLayout(new QPlainTextDocumentLayout(m_textDocument));
    m_highlighter = new CScriptHighlighter(m_textDocument, m_tokenFormats);
    m_diskCopy = new CDiskCopyWatch(this);
    connect(m_diskCopy, &CDiskCopyWatch::changedOutside, this, &CScrivetDoc::offerReload);
    connect(m_textDocument, &QTextDocument::modificationChanged, this,
            &CScrivetDoc::modificationChanged);
}

CScrivetDoc::~CScrivetDoc() = default;

void CScrivetDoc::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

bool CScrivetDoc::isModified() const
{
    return m_textDocument->isModified();
}

void CScrivetDoc::setModified(bool modified)
{
    m_textDocument->setModified(modified);
}

QString CScrivetDoc::text() const
{
    QString text = m_textDocument->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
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
    if (written)
        return true;
    if (error.isEmpty())
        emit errorReported(FormatString(IDS_SAVE_ENCODING, path));
    else
        emit errorReported(Substitute(ResourceString(IDS_SAVE_FAILED), {path, error}));
    return false;
}

bool CScrivetDoc::readFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        *error = ResourceString(IDS_IS_FOLDER);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    ScriptText script = DecodeScript(bytes);
    m_encoding = script.encoding;
    m_lineBreak = script.lineBreak;
    m_textDocument->setPlainText(script.text);
    m_textDocument->setModified(false);
    m_filePath = info.absoluteFilePath();
    m_diskCopy->track(m_filePath, bytes);
    setTitle(info.fileName());
    return true;
}

// An empty error means the text holds characters its encoding cannot store.
bool CScrivetDoc::writeFile(const QString &path, QString *error)
{
    const std::optional<QByteArray> bytes = EncodeScript(text(), m_encoding, m_lineBreak);
    if (!bytes) {
        error->clear();
        return false;
    }
    if (!SaveFileSafely(path, *bytes, error))
        return false;
    const QFileInfo info(path);
    m_filePath = info.absoluteFilePath();
    m_diskCopy->track(m_filePath, *bytes);
    setTitle(info.fileName());
    m_textDocument->setModified(false);
    return true;
}

void CScrivetDoc::offerReload()
{
    if (m_offeringReload || m_filePath.isEmpty())
        return;
    m_offeringReload = true;
    const int question = isModified() ? IDS_RELOAD_CHANGED_MODIFIED : IDS_RELOAD_CHANGED;
    const QMessageBox::StandardButton answer =
        ShowMessageBox(DialogParent(), QMessageBox::Question, FormatString(question, m_filePath),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    m_offeringReload = false;
    if (answer != QMessageBox::Yes)
        return;
    QString error;
    if (!readFile(m_filePath, &error))
        emit errorReported(Substitute(ResourceString(IDS_OPEN_FAILED), {m_filePath, error}));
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
    dialog.setDefaultSuffix(DocumentString(DocString::FilterExt).mid(1));
    if (m_filePath.isEmpty())
        dialog.selectFile(m_title);
    else
        dialog.selectFile(m_filePath);
    FitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().constFirst();
    if (!OnSaveDocument(path))
        return false;
    emit savedAs(m_filePath);
    return true;
}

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
    if (m_views.removeAll(view) > 0 && m_views.isEmpty())
        emit lastViewRemoved();
}

void CScrivetDoc::setTokenFormats(const TokenFormats &formats)
{
    m_tokenFormats = formats;
    m_highlighter->setFormats(formats);
}
