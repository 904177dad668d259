// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/app/aboutdialog.h"

#include "scrivet/res/appicon.h"
#include "scrivet/res/strings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

// Lays out the About box in a grid: picture on the left, version and credits on the right, and an
// OK button that closes the dialog.
CAboutDialog::CAboutDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(ResourceString(IDS_ABOUT_TITLE));

    auto *picture = new QLabel(this);
    picture->setPixmap(ScrivetPicture(64));
    picture->setAlignment(Qt::AlignTop);
    auto *version = new QLabel(ResourceString(IDS_ABOUT_VERSION), this);
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);
    auto *credits = new QLabel(ResourceString(IDS_ABOUT_CREDITS), this);
    // Set explicitly, because a label otherwise guesses whether its text is markup.
    credits->setTextFormat(Qt::PlainText);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    // The picture spans rows 0 and 1, beside the version and the credits.
    layout->addWidget(picture, 0, 0, 2, 1);
    layout->addWidget(version, 0, 1);
    layout->addWidget(credits, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    // The dialog always takes the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
