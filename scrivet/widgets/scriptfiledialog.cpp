#include "scrivet/widgets/scriptfiledialog.h"

#include "scrivet/res/strings.h"

#include <QFileDialog>

QString ChooseScriptFile(QWidget *parent, ScriptFileDialog mode, const QString &title,
                         const QString &initialPath)
{
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("scriptFileDialog"));
    dialog.setAcceptMode(mode == ScriptFileDialog::Save ? QFileDialog::AcceptSave
                                                         : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("per"));
    dialog.setNameFilters({DocumentString(DocString::FilterName),
                           ResourceString(IDS_ALL_FILES_FILTER)});
    if (!initialPath.isEmpty())
        dialog.selectFile(initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
