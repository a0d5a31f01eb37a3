#pragma once

#include "platform/TApplication.h"
#include "tests/support/TemporarySettingsFolder.h"

#include <QTest>
#include <string>

// Failure messages that show the layer's texts and the designer names.
namespace QTest {
template <> inline char* toString(const String& text) {
    return qstrdup(text.ToUtf8().c_str());
}
template <> inline char* toString(const std::string& text) {
    return qstrdup(text.c_str());
}
} // namespace QTest

// A Qt Test main whose application object is the platform's, as in the program,
// with a settings folder of its own.
#define TESSAREL_QTEST_MAIN(TestClass)                                                             \
    int main(int argc, char** argv) {                                                              \
        TemporarySettingsFolder settings;                                                          \
        TApplication application(argc, argv);                                                      \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
