// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/app/scrivetapp.h"

#include <QApplication>

// Creates the Qt application before CScrivetApp, and runs the event loop and ExitInstance only if
// InitInstance succeeds.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    CScrivetApp app;
    if (!app.InitInstance(QApplication::arguments().mid(1)))
        return 1;
    const int status = QApplication::exec();
    app.ExitInstance();
    return status;
}
