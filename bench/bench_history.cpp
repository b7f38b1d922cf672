// The history of edits on a full 201-row document: one step undone and
// redone with the main window following (the figure a user feels on Ctrl+Z),
// and the memory that 10,000 steps of every kind hold beyond an empty
// history.
#include "editor/editcommands.h"
#include "fulltable.h"
#include "host/qthost.h"
#include "signdata/signtable.h"
#include "windows/mainwindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

// One step of each kind the history holds, on the destinations, whose rows
// lie behind the types.
DocumentCommand *step(Document &document, int kind, int i)
{
    const int position = 10 + i % 100;
    const Section destinations = Section::Destinations;
    switch (kind % 5) {
    case 0:
        return new ChangeRowItems(document, "名前の変更", int(document.table().rowOf(destinations, position)),
                                  &SignRow::name, QString("%1新しい名前").arg(i % 100, 2, 10, QChar('0')));
    case 1: return new MoveEntries(document, {position}, position + 5, EntrySelection::one(position + 5));
    case 2: return new RemoveEntries(document, "削除", {position}, EntrySelection::one(position));
    case 3:
        return new InsertEntries(document, "データ追加", position + 1, {SignRow::newEntry()},
                                 EntrySelection::one(position));
    default:
        return new ChangeHeaderItems(document, "位置調整",
                                     {{SignTable::TypeSignX, QString::number(i % 500)},
                                      {SignTable::DestinationSignY, QString::number(i % 300)}});
    }
}

const char *kindName(int kind)
{
    static const char *names[] = {"name", "move", "delete", "add", "positions"};
    return names[kind];
}

void BM_UndoRedo(benchmark::State &state)
{
    QtHost host;
    MainWindow window(host);
    window.show();
    const int kind = int(state.range(0));
    // A full sign has no room for an entry more: one less for adding.
    SignTable table = fullTable();
    if (kind == 3)
        table.removeEntries(Section::Destinations, {0});
    window.document().replace(table, Section::Destinations, QString(), QString(), QByteArray());
    QCoreApplication::processEvents();
    state.SetLabel(kindName(kind));
    if (!window.document().push(step(window.document(), kind, 0)))
        state.SkipWithError("the step was refused");
    QUndoStack &history = window.document().history();
    for (auto _ : state) {
        history.undo();
        history.redo();
    }
    // Each iteration is one undo and one redo.
    state.counters["per_step_us"] = benchmark::Counter(2.0 * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

qint64 heapInUse()
{
    malloc_trim(0);
    return qint64(mallinfo2().uordblks);
}

// Argument 0: the history as the editor keeps it (the last
// Document::HistoryLimit steps); 1: every one of the 10,000 steps kept, to
// see what a step costs.
void BM_HistoryMemory(benchmark::State &state)
{
    for (auto _ : state) {
        Document document;
        document.replace(fullTable(), Section::Destinations, QString(), QString(), QByteArray());
        if (state.range(0) == 1)
            document.history().setUndoLimit(0);
        const qint64 before = heapInUse();
        for (int i = 0; i < 10000; ++i)
            document.push(step(document, i, i));
        const qint64 after = heapInUse();
        state.counters["steps_kept"] = document.history().count();
        state.counters["MiB_above_empty"] = double(after - before) / (1024.0 * 1024.0);
    }
}

} // namespace

BENCHMARK(BM_UndoRedo)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond)->Repetitions(7)->DisplayAggregatesOnly(true);
BENCHMARK(BM_HistoryMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
