#include "TestDevice.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // ctest's test discovery runs the binary without the test's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // One thread per recognition engine, read when the engine's thread team starts.
    if (qEnvironmentVariableIsEmpty("OMP_THREAD_LIMIT")) qputenv("OMP_THREAD_LIMIT", "1");
    testdevice::configure();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
