#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace bench {

// The main of a benchmark whose code needs a GUI application object (timers, fonts);
// nothing is shown.
inline int RunWithGuiApplication(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
