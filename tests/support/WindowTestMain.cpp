// The main of the window tests written with GoogleTest: the application object is the
// platform's, as in the program, with a settings folder of its own.
#include "platform/TApplication.h"
#include "tests/support/TemporarySettingsFolder.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TemporarySettingsFolder settings;
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
