#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

/// main() of the benchmarks that paint: a QApplication on the offscreen
/// platform (unless QT_QPA_PLATFORM says otherwise) around the benchmark run.
#define ZORVIK_QT_BENCHMARK_MAIN()                                                                   \
    int main(int argc, char** argv) {                                                                \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
        QApplication app(argc, argv);                                                                \
        benchmark::Initialize(&argc, argv);                                                          \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;                            \
        benchmark::RunSpecifiedBenchmarks();                                                         \
        benchmark::Shutdown();                                                                       \
        return 0;                                                                                    \
    }
