#include "TestEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Logic tests run under a core application so that event loops, timers and queued
// calls behave as they do in the programs.
int main(int argc, char **argv)
{
    SetTestEnvironment();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
