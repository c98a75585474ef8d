// main() of the GUI tests: headless, fixed locale, one QApplication, and
// the canvas texts kept as for a listening screen reader (a headless
// platform has none; tests of the quiet case switch it off).
#include <QApplication>
#include <QLocale>
#include <cstdlib>
#include <gtest/gtest.h>

#include "draw/canvas_accessible.h"

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    pondrel::KeepCanvasTexts(true);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
