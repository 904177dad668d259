// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/widgets/scriptfiledialog.h"

#include "scrivet/res/strings.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

namespace {

// Room for a long file name and its size, type and date.
constexpr int WidthInCharacters = 100;
constexpr int HeightInLines = 28;
// The least width of the name column, counted in average characters of the dialog's font.
constexpr int NameColumnCharacters = 40;

} // namespace

void FitFileDialog(QFileDialog &dialog)
{
    const QFontMetrics metrics = dialog.fontMetrics();
    dialog.resize(std::max(dialog.width(), metrics.averageCharWidth() * WidthInCharacters),
                  std::max(dialog.height(), metrics.lineSpacing() * HeightInLines));
    for (QTreeView *details : dialog.findChildren<QTreeView *>()) {
        QHeaderView *header = details->header();
        // The size hint measures the column's heading, so this widens a column whose heading would
        // be cut off and never narrows one.
        for (int column = 0; column < header->count(); ++column)
            header->resizeSection(column, std::max(header->sectionSize(column),
                                                   header->sectionSizeHint(column)));
        // File names run longer than their heading, so column 0 gets a further minimum: 280 pixels
        // at 7 per character.
        header->resizeSection(0, std::max(header->sectionSize(0),
                                          metrics.averageCharWidth() * NameColumnCharacters));
    }
}

namespace {

// The chosen path of a file dialog of Qt's widgets, sized to show names in
// full; empty when the user cancels.
QString ChosenPath(QFileDialog &dialog, const QString &initialPath)
{
    // Without an initial path nothing is preselected and the dialog keeps its own starting
    // directory.
    if (!initialPath.isEmpty())
        dialog.selectFile(initialPath);
    FitFileDialog(dialog);
    // The second test guards constFirst, which must not be called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString ChooseScriptFile(QWidget *parent, ScriptFileDialog mode, const QString &title,
                         const QString &initialPath)
{
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("scriptFileDialog"));
    // AcceptSave also brings Qt's question before overwriting, which is on by default.
    dialog.setAcceptMode(mode == ScriptFileDialog::Save ? QFileDialog::AcceptSave
                                                         : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added only to a name without a suffix: "rush" becomes "rush.per", while "rush.txt" stays.
    dialog.setDefaultSuffix(QStringLiteral("per"));
    dialog.setNameFilters({DocumentString(DocString::FilterName),
                           ResourceString(IDS_ALL_FILES_FILTER)});
    return ChosenPath(dialog, initialPath);
}

QString ChooseVocabularyFile(QWidget *parent, const QString &title, const QString &initialPath)
{
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("vocabularyFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog refuses a typed name that does not exist, so no default suffix is set.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Vocabulary files (*.json)"),
                           ResourceString(IDS_ALL_FILES_FILTER)});
    return ChosenPath(dialog, initialPath);
}
