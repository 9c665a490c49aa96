#include <QApplication>

#include <gtest/gtest.h>

// Every test binary gets an application object, so widget tests and code that
// needs an event loop run alike; the platform is offscreen unless set otherwise.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
