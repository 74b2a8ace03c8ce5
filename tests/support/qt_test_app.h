// The one Qt application object of a test program, on the offscreen
// platform. Register it at namespace scope to have it made before the first
// test, or call testApp() to make it on first use; either way it is
// destroyed after the last test, before the program's statics go.
//   const auto &kQtApp = testAppEnvironment<QApplication>();
//   QApplication &app = testApp();
//   QCoreApplication &core = testApp<QCoreApplication>();
// A program holds the tests of a whole folder, and Qt allows one
// application per process: every kind asked for shares the one object,
// which is made of the most derived kind registered before it is made.
// Asking later for a kind it is not stops the program with a message.
#pragma once

#include <QCoreApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

class QApplication;

class QtTestApp : public ::testing::Environment {
public:
    // Asks for an application of kind App; the object is made later, in
    // SetUp or at the first app<>().
    template <typename App> void want() {
        if (m_app) {
            require<App>();
            return;
        }
        if (m_kind && !App::staticMetaObject.inherits(m_kind))
            return; // a more derived kind is already asked for, and it is an App too
        m_kind = &App::staticMetaObject;
        m_make = [] {
            // CTest sets the platform; a test run by hand gets the same.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "quor_test";
            static char *argv[] = {name, nullptr};
            return std::unique_ptr<QCoreApplication>(new App(argc, argv));
        };
    }

    template <typename App> App &app() {
        want<App>();
        if (!m_app)
            m_app = m_make();
        return require<App>();
    }

    void SetUp() override {
        if (!m_app && m_make)
            m_app = m_make();
    }
    void TearDown() override { m_app.reset(); }

private:
    template <typename App> App &require() {
        auto *app = qobject_cast<App *>(m_app.get());
        if (app == nullptr) {
            std::fprintf(stderr, "qt_test_app.h: a %s is asked for, but this program made a %s\n",
                         App::staticMetaObject.className(), m_app->metaObject()->className());
            std::abort();
        }
        return *app;
    }

    const QMetaObject *m_kind = nullptr;
    std::function<std::unique_ptr<QCoreApplication>()> m_make;
    std::unique_ptr<QCoreApplication> m_app;
};

// gtest owns the environment and tears it down after the last test.
inline QtTestApp &testAppEnvironment() {
    static auto *const environment = static_cast<QtTestApp *>(::testing::AddGlobalTestEnvironment(new QtTestApp));
    return *environment;
}

template <typename App> QtTestApp &testAppEnvironment() {
    QtTestApp &environment = testAppEnvironment();
    environment.want<App>();
    return environment;
}

template <typename App = QApplication> App &testApp() {
    return testAppEnvironment().app<App>();
}
