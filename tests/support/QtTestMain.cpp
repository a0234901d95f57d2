// main() of the desktop program's test programs: GoogleTest with a
// QApplication on Qt's offscreen platform, so widgets are made, driven
// with QTest and grabbed into pictures without a display.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
