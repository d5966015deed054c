#include <QCoreApplication>

#include <gtest/gtest.h>

#include "strict_hosts.h"

// Tests of the core run without a widget or a GUI application: the build proves that the core
// needs none. The core application object gives them an event loop and a UI thread.
int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName("Halvex");
    QCoreApplication::setApplicationName("vantor");
    StrictCoreHosts strict;
    const StrictCoreSeams seams(strict);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
