// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/options/filedlg.h"

#include "scrivet/res/strings.h"
#include "scrivet/widgets/scriptfiledialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// m_path holds the result and m_edit the text being edited; the two may differ until accept()
// copies one to the other.
CFileDlg::CFileDlg(const QString &path, QWidget *parent, OptionFile kind)
    : QDialog(parent)
    , m_path(path)
    , m_kind(kind)
    , m_edit(new QLineEdit(path, this))
{
    setWindowTitle(QStringLiteral("File"));
    m_edit->setObjectName(QStringLiteral("filename"));
    m_edit->setMinimumWidth(360);

    auto *browse = new QPushButton(QStringLiteral("Browse..."), this);
    browse->setObjectName(QStringLiteral("browse"));
    // Push buttons in a dialog are auto-default in Qt, which makes them candidates for the Enter
    // key. Browse gives that up, so Enter stays with OK.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CFileDlg::browse);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFileDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFileDlg::reject);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Filename"), this), 0, 0);
    layout->addWidget(m_edit, 1, 0);
    layout->addWidget(browse, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
}

// Checks neither that the file exists nor that the text is filled in; CFilesPage::editEntry()
// drops an empty path.
void CFileDlg::accept()
{
    m_path = m_edit->text();
    QDialog::accept();
}

// Changes the edit box only. The chosen file still needs OK, and Cancel leaves path() as it was.
void CFileDlg::browse()
{
    const QString chosen =
        m_kind == OptionFile::script
            ? ChooseScriptFile(this, ScriptFileDialog::Open, ResourceString(IDS_FILE), m_path)
            : ChooseVocabularyFile(this, ResourceString(IDS_FILE), m_path);
    // An empty result means that no file was chosen, and the text typed so far stays.
    if (!chosen.isEmpty())
        m_edit->setText(chosen);
}
