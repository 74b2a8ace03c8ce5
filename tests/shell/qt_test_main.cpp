// main() for the widget tests: one QApplication on the offscreen platform
// for the whole program.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    // CTest lists the cases without its test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
