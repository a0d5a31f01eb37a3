#pragma once

#include "platform/TApplication.h"
#include "tests/support/TemporarySettingsFolder.h"

#include <QTest>

// A Qt Test main whose application object is the platform's, as in the program,
// with a settings folder of its own.
#define TESSAREL_QTEST_MAIN(TestClass)                                                             \
    int main(int argc, char** argv) {                                                              \
        TemporarySettingsFolder settings;                                                          \
        TApplication application(argc, argv);                                                      \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
