#include "TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

// Window tests run in-process on the offscreen platform unless the caller chose another.
int main(int argc, char **argv)
{
    SetTestEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
