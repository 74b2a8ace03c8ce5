// One QApplication for the whole test program, made on first use and
// destroyed after the last test, before the program's statics go.
#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

class QtApplicationEnvironment : public ::testing::Environment {
public:
    QApplication &app() {
        static int argc = 1;
        static char name[] = "chordpanel_test";
        static char *argv[] = {name, nullptr};
        if (!m_app)
            m_app = std::make_unique<QApplication>(argc, argv);
        return *m_app;
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

inline QApplication &testApp() {
    // gtest owns and tears down registered environments.
    static QtApplicationEnvironment *environment = static_cast<QtApplicationEnvironment *>(
        ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment));
    return environment->app();
}
