#include <QApplication>

#include <benchmark/benchmark.h>

#include "platform/memory_policy.h"

// Benchmarks run on the offscreen platform, in a private temporary and settings folder, with the
// memory policy that vantor sets at start-up.
int main(int argc, char* argv[]) {
    KeepFreedMemory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Halvex");
    QApplication::setApplicationName("vantor-bench");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
