#pragma once
// The test process's one Qt application object, for tests that need windows.
#include <QCoreApplication>
#include <QGuiApplication>

#include "support/test_support.h"

namespace lumbra {

// The one application object of the test process, of the kind given, made
// on first use on the xcb platform. False when there is no display to
// connect to. Lives until the process ends: Qt allows one per run.
template <typename TestApplication> bool EnsureApplication()
{
    if (QCoreApplication::instance())
        return true;
    if (!HaveDisplay())
        return false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    static int argc = 1;
    static char name[] = "lumbra_tests";
    static char* argv[] = {name, nullptr};
    static TestApplication* application = new TestApplication(argc, argv);
    return application != nullptr;
}

inline bool EnsureGuiApplication()
{
    return EnsureApplication<QGuiApplication>();
}

} // namespace lumbra
