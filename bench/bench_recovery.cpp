// The recovery copy of a full 201-row sign with a name being typed: what the
// window's thread spends on each copy (the table taken and handed over),
// and the time from handing it over to the copy on disk (encoded, written,
// pushed to the disk and renamed on the writing thread). A change waits at
// most RecoveryCopy::Delay before it is handed over. And the look for copies
// left over at start, in a state folder with none.
#include "editor/diskwatch.h"
#include "editor/document.h"
#include "editor/recoverycopy.h"
#include "fulltable.h"
#include "host/qthost.h"
#include "windows/fileguard.h"
#include "windows/mainwindow.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A main window on a full sign, its state folder a temporary one, with a
// name typed for the selected entry.
struct Editing
{
    Editing()
    {
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir.path()));
        window = std::make_unique<MainWindow>(host);
        window->show();
        window->document().replace(fullTable(), Section::Destinations, QString(), QString(), QByteArray());
        window->findChild<QLineEdit *>(QStringLiteral("komeH"))->setText(QStringLiteral("01新しい名前"));
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    QtHost host;
    std::unique_ptr<MainWindow> window;
};

void BM_WindowThreadPerCopy(benchmark::State &state)
{
    Editing editing;
    RecoveryCopy &recovery = editing.window->fileGuard().recovery();
    for (auto _ : state) {
        recovery.writeNow();
        state.PauseTiming();
        recovery.waitForWrites();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowThreadPerCopy)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HandedOverToOnDisk(benchmark::State &state)
{
    Editing editing;
    RecoveryCopy &recovery = editing.window->fileGuard().recovery();
    for (auto _ : state) {
        recovery.writeNow();
        recovery.waitForWrites();
    }
}
BENCHMARK(BM_HandedOverToOnDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LookForLeftCopiesNone(benchmark::State &state)
{
    Editing editing;
    RecoveryCopy &recovery = editing.window->fileGuard().recovery();
    for (auto _ : state)
        benchmark::DoNotOptimize(recovery.offerLeftCopies());
}
BENCHMARK(BM_LookForLeftCopiesNone)->Unit(benchmark::kMicrosecond)->UseRealTime();

// All that start-up adds: the state folder made, the lock taken, the writing
// thread started and the look for left copies, with none there.
void BM_StartWithNoCopies(benchmark::State &state)
{
    QTemporaryDir dir;
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.path()));
    QtHost host;
    Document document;
    DiskWatch watch(document, host);
    for (auto _ : state) {
        auto recovery = std::make_unique<RecoveryCopy>(document, host, watch);
        benchmark::DoNotOptimize(recovery->offerLeftCopies());
        state.PauseTiming();
        recovery.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartWithNoCopies)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
