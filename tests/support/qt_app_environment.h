// A Qt application object for every test of a program: made before the
// first test, destroyed after the last, before the program's statics go.
// Register it once per test program:
//   const auto *const kQtApp = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment<QApplication>);
#pragma once

#include <gtest/gtest.h>

#include <memory>

template <typename App> class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "quor_test";
        static char *argv[] = {name, nullptr};
        m_app = std::make_unique<App>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<App> m_app;
};
