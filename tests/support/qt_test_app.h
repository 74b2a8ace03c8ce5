// The one Qt application object of a test program, on the offscreen
// platform. Register it at namespace scope to have it made before the first
// test, or call testApp() to make it on first use; either way it is
// destroyed after the last test, before the program's statics go.
//   const auto &kQtApp = testAppEnvironment<QApplication>();
//   QApplication &app = testApp();
#pragma once

#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>

class QApplication;

template <typename App> class QtTestApp : public ::testing::Environment {
public:
    App &app() {
        if (!m_app) {
            // CTest sets the platform; a test run by hand gets the same.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "quor_test";
            static char *argv[] = {name, nullptr};
            m_app = std::make_unique<App>(argc, argv);
        }
        return *m_app;
    }
    void SetUp() override { app(); }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<App> m_app;
};

// gtest owns the environment and tears it down after the last test.
template <typename App> QtTestApp<App> &testAppEnvironment() {
    static auto *const environment =
        static_cast<QtTestApp<App> *>(::testing::AddGlobalTestEnvironment(new QtTestApp<App>));
    return *environment;
}

template <typename App = QApplication> App &testApp() {
    return testAppEnvironment<App>().app();
}
