#include "platform/application.h"

#include <gtest/gtest.h>

// Windows need the application object; listing the tests does not, and runs
// where there is no display. The tests switch the component texts on
// themselves, as the program does at sign-in.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    platform::Application app(argc, argv);
    // Tests close many windows; only the start-up decides when a loop ends.
    app.setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
