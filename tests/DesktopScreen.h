#pragma once

#include <QTemporaryFile>

// Gives the off-screen platform a clerk's desktop screen instead of its small default one, so
// dialogs open at the size they get on a real desktop. Call before the application is made; the
// file must live as long as the application.
inline void useDesktopScreen(QTemporaryFile& screens)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen" || !screens.open()) return;
    screens.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1366, "height": 768,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
}
