// main() of the desktop program's test programs: GoogleTest with a
// QApplication on Qt's offscreen platform, so widgets are made, driven
// with QTest and grabbed into pictures without a display.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "gui/shell/ActiveLanguage.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // SONARK_TEST_LANGUAGE=<pack.qm>: the widgets speak that pack's language,
    // to look at their pictures in it (support/Screenshot.h puts them apart).
    // Tests that compare English texts then fail; that is expected.
    std::unique_ptr<CActiveLanguage> language;
    if (const QString pack = qEnvironmentVariable("SONARK_TEST_LANGUAGE"); !pack.isEmpty()) {
        CFileVersionInfo program;
        program.ReadProgram();
        language = std::make_unique<CActiveLanguage>(program);
        if (!language->Apply(pack)) qWarning("SONARK_TEST_LANGUAGE: %s is no pack of this version", qPrintable(pack));
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
