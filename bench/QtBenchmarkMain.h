#ifndef BENCH_QTBENCHMARKMAIN_H
#define BENCH_QTBENCHMARKMAIN_H

#include "Source/ScreenArea.h"

#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

// The main of a benchmark program whose widgets need an application object: offscreen unless
// QT_QPA_PLATFORM names another platform, and an argument the benchmark library does not know is an error
// rather than ignored.
inline int RunWidgetBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The offscreen platform's one screen is smaller than the main window; the benchmarks measure it at
    // its own size, on a full-HD screen.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        ScreenArea::Simulate(QRect(0, 0, 1920, 1080));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#endif
