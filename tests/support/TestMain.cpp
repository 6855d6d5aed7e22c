// Test entry: a Qt application object exists for the whole run, as it does in the program.
#include <gtest/gtest.h>

#if defined(JIGSAW_TEST_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(JIGSAW_TEST_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <QStandardPaths>

int main(int argc, char** argv)
{
    // Keeps tests away from the user's own settings and documents.
    QStandardPaths::setTestModeEnabled(true);
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
