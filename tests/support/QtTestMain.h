#pragma once

#include "platform/TApplication.h"

#include <QTest>

// A Qt Test main whose application object is the platform's, as in the program.
#define TESSAREL_QTEST_MAIN(TestClass)                                                             \
    int main(int argc, char** argv) {                                                              \
        TApplication application(argc, argv);                                                      \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
