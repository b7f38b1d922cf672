// Blocks of faces on the fullest sign a file holds, with the main window
// following each step (its list laid out again and painted): every entry
// selected and given a direction, a block of 50 moved, 198 faces pasted,
// and each undone and redone; every name changed by 「すべて置換」; and what
// the list lays out again after one rename, against the list laid out anew.
#include "editor/document.h"
#include "editor/entrycommands.h"
#include "editor/namereplace.h"
#include "host/qthost.h"
#include "signdata/signtable.h"
#include "windows/entrypanel.h"
#include "windows/mainwindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QStyledItemDelegate>

#include <benchmark/benchmark.h>

namespace {

// A single sign with as many destinations as a file holds: 199.
SignTable fullSingleTable()
{
    SignTable table = SignTable::singleTemplate();
    table.clearRows();
    for (int r = 0; r < SignTable::MaxRows - 2; ++r)
        table.appendRow({QString("\\dest%1.bmp").arg(r), QString("%1髙島屋～①ｶﾅ行き").arg(r % 100, 2, 10, QChar('0')),
                         "down", "n"});
    table.appendRow({"\\shiro.BMP", "99設定不可", "n", "n"});
    table.appendRow({"\\shiro.BMP", "99設定不可", "n", "n"});
    table.setHeader(SignTable::LastDestinationIndex, QString::number(SignTable::MaxRows - 3));
    return table;
}

// The window on show, as a user has it, with what the history would do
// next laid out and painted.
struct Window
{
    QtHost host;
    MainWindow window{host};
    QAbstractItemView *list = nullptr;

    explicit Window(const SignTable &table)
    {
        window.show();
        window.document().replace(table, Section::Destinations, QString(), QString(), QByteArray());
        list = window.findChild<QAbstractItemView *>(QStringLiteral("List1"));
        settle();
    }
    EntryCommands &commands() { return window.entryPanel().commands(); }
    // A name typed in komeH and committed, as 決定 does.
    void commitName(const QString &name)
    {
        window.findChild<QLineEdit *>(QStringLiteral("komeH"))->setText(name);
        window.entryPanel().typedName().commit();
    }
    Document &document() { return window.document(); }
    // The list laid out again (a view does it once the event is over) and
    // the window painted.
    void settle()
    {
        list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0));
        QCoreApplication::processEvents();
    }
};

void undoRedo(benchmark::State &state, Window &w)
{
    QUndoStack &history = w.document().history();
    for (auto _ : state) {
        history.undo();
        w.settle();
        history.redo();
        w.settle();
    }
    // Each iteration is one undo and one redo: seconds a step.
    state.counters["per_step"] = benchmark::Counter(2.0 * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Argument 0: the step itself; 1: its undo and redo.
void BM_SelectAllAndSetDirection(benchmark::State &state)
{
    Window w(fullSingleTable());
    int code = 0;
    if (state.range(0) == 1) {
        w.commands().selectAll();
        w.commands().setDirection(2);
        undoRedo(state, w);
        return;
    }
    for (auto _ : state) {
        // A click elsewhere between two rounds.
        state.PauseTiming();
        w.document().select(EntrySelection::one(0));
        w.settle();
        state.ResumeTiming();
        w.commands().selectAll();
        w.commands().setDirection(code = (code + 1) % 5);
        w.settle();
    }
    state.counters["entries"] = double(w.document().selection().size());
}

void BM_MoveBlockOf50(benchmark::State &state)
{
    Window w(fullSingleTable());
    w.document().select(EntrySelection::range(0, 49, 0));
    if (state.range(0) == 1) {
        w.commands().moveTo(149);
        undoRedo(state, w);
        return;
    }
    bool down = true;
    for (auto _ : state) {
        // From the top to the bottom of the section and back.
        w.commands().moveTo(down ? 149 : 0);
        w.settle();
        down = !down;
    }
}

void BM_Paste198Faces(benchmark::State &state)
{
    Window w(SignTable::singleTemplate());
    QString text;
    for (int i = 0; i < SignTable::MaxRows - 3; ++i)
        text += QString("%1髙島屋～①ｶﾅ行き\t\\p%2.bmp\t上り\n").arg(i % 100, 2, 10, QChar('0')).arg(i);
    auto *data = new QMimeData;
    data->setText(text);
    w.host.putOnClipboard(data);
    if (state.range(0) == 1) {
        w.commands().paste();
        undoRedo(state, w);
        return;
    }
    for (auto _ : state) {
        w.commands().paste();
        w.settle();
        state.PauseTiming();
        if (w.document().table().rowCount() != SignTable::MaxRows)
            state.SkipWithError("the faces were not pasted");
        w.document().history().undo();
        w.settle();
        state.ResumeTiming();
    }
}

// 「すべて置換」 over every entry of the full sign (199 names, 髙島屋 to
// 高島屋 and back), with the window following. Argument 0: the
// replacement; 1: its undo and redo.
void BM_ReplaceAll(benchmark::State &state)
{
    Window w(fullSingleTable());
    NameReplace replace(w.document(), w.host);
    const NameReplace::Search there{QStringLiteral("髙"), false};
    const NameReplace::Search back{QStringLiteral("高"), false};
    if (state.range(0) == 1) {
        replace.replaceAll(there, QStringLiteral("高"));
        undoRedo(state, w);
        return;
    }
    bool forth = true;
    for (auto _ : state) {
        const int replaced
            = forth ? replace.replaceAll(there, QStringLiteral("高")) : replace.replaceAll(back, QStringLiteral("髙"));
        w.settle();
        if (replaced != SignTable::MaxRows - 2)
            state.SkipWithError("not every name was replaced");
        forth = !forth;
    }
}

// Counts what the list lays out (sizes asked) and paints.
class CountingDelegate final : public QStyledItemDelegate
{
public:
    mutable int sized = 0;
    mutable int painted = 0;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++sized;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++painted;
        QStyledItemDelegate::paint(painter, option, index);
    }
};

// Argument 0: one entry renamed (the list told one item changed); 1: the
// list laid out anew, as a view does after a reset of its model.
void BM_RelayoutAfterRename(benchmark::State &state)
{
    Window w(fullSingleTable());
    CountingDelegate counting;
    w.list->setItemDelegate(&counting);
    w.document().select(EntrySelection::one(100));
    w.list->scrollTo(w.list->model()->index(100, 0));
    w.settle();
    int round = 0;
    int sized = 0;
    int painted = 0;
    for (auto _ : state) {
        counting.sized = counting.painted = 0;
        if (state.range(0) == 0) {
            w.commitName(QString("00名前%1").arg(++round % 2));
        } else {
            w.list->reset();
        }
        w.settle();
        w.list->viewport()->repaint();
        sized = counting.sized;
        painted = counting.painted;
    }
    state.counters["items_sized"] = sized;
    state.counters["items_painted"] = painted;
    state.counters["items"] = w.list->model()->rowCount();
    w.list->setItemDelegate(nullptr);
}

} // namespace

BENCHMARK(BM_SelectAllAndSetDirection)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_MoveBlockOf50)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_Paste198Faces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_ReplaceAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_RelayoutAfterRename)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
