// The main of the window tests written with GoogleTest: the application object is the
// platform's, as in the program, with a settings folder of its own. On Windows the
// settings live in the public folder, which under Wine is the test run's own prefix.
#include "platform/TApplication.h"
#ifndef _WIN32
#include "tests/support/TemporarySettingsFolder.h"
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
#ifndef _WIN32
    TemporarySettingsFolder settings;
#endif
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
