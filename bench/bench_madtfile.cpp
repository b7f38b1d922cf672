// Reading and writing a full 201-row sign data file, each beside its floor:
// the bytes read and decoded with no parsing, and the same bytes encoded and
// written with no table walk and no atomic rename.
#include "fulltable.h"
#include "signdata/madtfile.h"
#include "signdata/signtable.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The temporary folder holding bench.madt, a full table written once into it; every benchmark here
// reads that file or writes beside it.
struct Fixture
{
    QTemporaryDir dir;
    // Members are initialized in declaration order, so dir exists before filePath is asked for.
    QString path = dir.filePath("bench.madt");
    SignTable table = fullTable();
    Fixture()
    {
        QString error;
        // Only a table of MaxRows rows, written without error, is benchmarked; otherwise qFatal
        // ends the program.
        if (table.rowCount() != SignTable::MaxRows || !MadtFile::write(path, table, &error))
            qFatal("cannot prepare the benchmark file");
    }
};

Fixture &fixture()
{
    // A function-local static: built on the first call, then shared by all four benchmarks until
    // exit.
    static Fixture f;
    return f;
}

void BM_Read(benchmark::State &state)
{
    SignTable table;
    QString error;
    for (auto _ : state) {
        // Any result other than MadtFile::Read marks the run as failed.
        if (MadtFile::read(fixture().path, table, &error) != MadtFile::Read)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(table);
    }
}

void BM_ReadFloor(benchmark::State &state)
{
    for (auto _ : state) {
        QFile file(fixture().path);
        file.open(QIODevice::ReadOnly);
        // The floor for BM_Read: bytes decoded only, with no parsing into a table.
        QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
        QString text = decoder.decode(file.readAll());
        benchmark::DoNotOptimize(text);
    }
}

void BM_Write(benchmark::State &state)
{
    // A file of its own, so bench.madt stays as BM_Read reads it.
    const QString path = fixture().dir.filePath("write.madt");
    QString error;
    for (auto _ : state) {
        if (!MadtFile::write(path, fixture().table, &error))
            state.SkipWithError("write failed");
    }
}

void BM_WriteFloor(benchmark::State &state)
{
    const QString path = fixture().dir.filePath("floor.madt");
    QFile source(fixture().path);
    source.open(QIODevice::ReadOnly);
    // Decoded once, outside the loop: only encoding and writing are timed.
    QStringDecoder decoder("windows-31j");
    const QString text = decoder.decode(source.readAll());
    for (auto _ : state) {
        QStringEncoder encoder("windows-31j", QStringConverter::Flag::Stateless);
        const QByteArray bytes = encoder.encode(text);
        QFile file(path);
        // Truncate rewrites the same file from empty each round, with no temporary file or rename.
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        file.close();
    }
}

} // namespace

BENCHMARK(BM_Read);
BENCHMARK(BM_ReadFloor);
BENCHMARK(BM_Write);
BENCHMARK(BM_WriteFloor);
// Supplies main, which reads the benchmark flags and runs the four benchmarks above.
BENCHMARK_MAIN();
