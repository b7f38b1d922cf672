// The entry list model against a plain list of rows: random blocks of
// entries added, deleted, moved, cut, pasted and given directions, undone
// and redone, in both sections. Qt's model tester watches every signal of
// the model and stops the test at the first that breaks the rules of item
// models. After every step the list a view builds from the model's signals
// alone, the model, the table and the plain list agree, and the counts, the
// markers and the start faces are where they belong.
#include "editor/editorfixture.h"
#include "editor/tables.h"
#include "signdata/direction.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <QRandomGenerator>

class TestEntryListModel : public QObject
{
    Q_OBJECT

private slots:
    void randomBlockEdits_data();
    void randomBlockEdits();
    void oneRenameChangesOneItem();
    void eachChangeTellsItsRole_data();
    void eachChangeTellsItsRole();
};

namespace {

// What a view keeps of the model, built from its signals alone: the texts,
// read when rows come in or change.
class Mirror
{
public:
    explicit Mirror(const QAbstractItemModel &model) : m_model(model)
    {
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { rebuild(); });
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, [this] { rebuild(); });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex &, int first, int last) {
            for (int row = first; row <= last; ++row)
                texts.insert(row, text(row));
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex &, int first, int last) { texts.remove(first, last - first + 1); });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex &, int first, int last, const QModelIndex &, int before) {
                             const QStringList moved = texts.mid(first, last - first + 1);
                             texts.remove(first, moved.size());
                             const int to = before > first ? before - int(moved.size()) : before;
                             for (qsizetype i = 0; i < moved.size(); ++i)
                                 texts.insert(to + i, moved.at(i));
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex &first, const QModelIndex &last) {
                             for (int row = first.row(); row <= last.row(); ++row)
                                 texts[row] = text(row);
                             ++changes;
                         });
        rebuild();
    }

    QStringList texts;
    int changes = 0;

private:
    QString text(int row) const { return m_model.index(row, 0).data().toString(); }
    void rebuild()
    {
        texts.clear();
        for (int row = 0; row < m_model.rowCount(); ++row)
            texts.append(text(row));
    }

    const QAbstractItemModel &m_model;
};

// A face of the plain list: who it is, what it is called, its direction.
struct Face
{
    int id;
    QString name;
    QString direction;
};

// The sign as plain lists of faces, and the start face of each section by
// who it is.
struct Plain
{
    QList<Face> types;
    QList<Face> destinations;
    int startType = -1;
    int startDestination = -1;

    QList<Face> &of(Section section) { return section == Section::Types ? types : destinations; }
    int &startOf(Section section) { return section == Section::Types ? startType : startDestination; }
};

QStringList names(const QList<Face> &faces)
{
    QStringList list;
    for (const Face &face : faces)
        list.append(face.name);
    return list;
}

int indexOf(const QList<Face> &faces, int id)
{
    for (qsizetype i = 0; i < faces.size(); ++i) {
        if (faces.at(i).id == id)
            return int(i);
    }
    return -1;
}

// The start face after faces went: followed where it stays; where it went,
// the number is 0 and names the face now first.
void keepStart(Plain &plain, Section section)
{
    QList<Face> &faces = plain.of(section);
    int &start = plain.startOf(section);
    if (indexOf(faces, start) < 0)
        start = faces.isEmpty() ? -1 : faces.constFirst().id;
}

} // namespace

void TestEntryListModel::randomBlockEdits_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {11u, 12u, 13u, 14u, 15u, 16u})
        QTest::addRow("seed %u", seed) << seed;
}

void TestEntryListModel::randomBlockEdits()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    const auto any = [&](int bound) { return int(random.bounded(qMax(1, bound))); };

    SignTable table = makeTable(true, 4, 6);
    table.setHeader(SignTable::StartType, "1");
    table.setHeader(SignTable::StartDestination, "3");
    Editor e(table);
    const QAbstractItemModelTester tester(&e.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Mirror mirror(e.model);
    int nextId = 0;
    int nextName = 0;
    Plain plain;
    for (int i = 0; i < 4; ++i)
        plain.types.append({nextId++, QStringLiteral("t%1").arg(i), "n"});
    for (int i = 0; i < 6; ++i)
        plain.destinations.append({nextId++, QStringLiteral("d%1").arg(i), "n"});
    plain.startType = plain.types.at(1).id;
    plain.startDestination = plain.destinations.at(3).id;
    QList<Plain> history{plain}; // the plain sign after each step kept

    const auto check = [&](const Plain &expected) {
        const Section section = e.document.section();
        const QList<Face> &faces = section == Section::Types ? expected.types : expected.destinations;
        QStringList texts = names(faces);
        texts.append(section == Section::Types ? QStringLiteral("種別ここまで") : QStringLiteral("行先ここまで"));
        QCOMPARE(e.entries(), texts);
        QCOMPARE(mirror.texts, texts);
        // The table: both sections' names and directions, counts, markers.
        const SignTable &now = e.table();
        QCOMPARE(now.lastTypeIndex(), expected.types.size() - 1);
        QCOMPARE(now.lastDestinationIndex(), expected.destinations.size() - 1);
        QCOMPARE(now.rowCount(), expected.types.size() + expected.destinations.size() + 3);
        int row = 0;
        for (const QList<Face> *list : {&expected.types, &expected.destinations}) {
            for (const Face &face : *list) {
                QCOMPARE(now.row(row).name, face.name);
                QCOMPARE(now.row(row).direction, face.direction);
                ++row;
            }
            QVERIFY(now.isMarkerRow(row++));
        }
        QVERIFY(now.isMarkerRow(row));
        QCOMPARE(now.header(SignTable::StartType), QString::number(indexOf(expected.types, expected.startType)));
        QCOMPARE(now.header(SignTable::StartDestination),
                 QString::number(indexOf(expected.destinations, expected.startDestination)));
        // The view's selection is the document's, never the marker in a block.
        QCOMPARE(e.highlights(), e.document.selection().positions);
        const QList<int> selected = e.document.selection().positions;
        QVERIFY(selected.size() == 1 || !selected.contains(int(faces.size())));
    };

    int steps = 0;
    for (int i = 0; i < 400; ++i) {
        Plain next = history.at(e.document.history().index());
        const Section section = e.document.section();
        QList<Face> &faces = next.of(section);
        const int count = int(faces.size());

        // A block: one to four entries, scattered or not, now and then the
        // marker alone.
        QList<int> block;
        if (any(10) == 0) {
            block = {count};
        } else {
            const int size = 1 + any(qMin(4, count));
            const bool together = any(2) == 0;
            const int first = any(count - size + 1);
            for (int k = 0; k < size; ++k)
                block.append(together ? first + k : any(count));
            block = EntrySelection::of(block, -1).positions;
        }
        e.document.select(EntrySelection::of(block, block.constFirst()));
        const QList<int> entries = e.document.selection().positions.contains(count) ? QList<int>{} : block;
        QCOMPARE(e.highlights(), e.document.selection().positions);

        const int before = e.document.history().index();
        const SignTable tableBefore = e.table();
        const int op = any(11);
        // What the step does to the plain list, should the editor record it.
        switch (op) {
        case 0: e.switchView(); break;
        case 1:
            if (e.document.history().canUndo())
                e.document.history().undo();
            break;
        case 2:
            if (e.document.history().canRedo())
                e.document.history().redo();
            break;
        case 3:
            if (!entries.isEmpty() && e.table().rowCount() < 80) {
                faces.insert(entries.constLast() + 1, {nextId++, QStringLiteral("00空白"), "n"});
                e.commands.add();
            }
            break;
        case 4:
        case 5: {
            e.host.answers = {true};
            for (qsizetype k = entries.size() - 1; k >= 0; --k)
                faces.removeAt(entries.at(k));
            keepStart(next, section);
            any(2) ? e.commands.remove() : e.commands.cut();
            break;
        }
        case 6:
        case 7: {
            // Up, down, or dragged anywhere: gathered, in their order, as
            // far as the section's ends let them.
            const int target = any(3) == 0 ? entries.value(0) - 1
                : any(3) == 0              ? entries.value(0) + 1
                                           : any(count + 2) - 1;
            QList<Face> moved;
            for (qsizetype k = entries.size() - 1; k >= 0; --k)
                moved.prepend(faces.takeAt(entries.at(k)));
            const int to = qBound(0, target, int(faces.size()));
            for (qsizetype k = 0; k < moved.size(); ++k)
                faces.insert(to + k, moved.at(k));
            e.commands.moveTo(target);
            break;
        }
        case 8: {
            // Faces pasted as text behind the block, or before the marker.
            const int position = entries.isEmpty() ? count : entries.constLast() + 1;
            QString text;
            for (int k = 1 + any(3); k > 0; --k) {
                const QString name = QStringLiteral("%1p").arg(nextName++ % 100, 2, 10, QLatin1Char('0'));
                text += name + QStringLiteral("\t\t上り\n");
                faces.insert(position + (text.count(u'\n') - 1), {nextId++, name, "up"});
            }
            if (e.table().rowCount() + text.count(u'\n') > 80)
                break;
            e.host.putTextOnClipboard(text);
            e.commands.paste();
            break;
        }
        default: {
            const int code = any(5);
            for (const int position : entries)
                faces[position].direction = Direction::codes().at(code);
            e.commands.setDirection(code);
            break;
        }
        }
        // Follow the start faces through what came in or went.
        for (const Section kept : {Section::Types, Section::Destinations})
            keepStart(next, kept);

        const int after = e.document.history().index();
        if (op >= 9 && (after != before || e.table() != tableBefore)) {
            // Directions chosen for the same block join one step (back at
            // the directions it had, none): the plain list takes the last
            // choice, whatever became of the steps.
            history.resize(after + 1);
            history[after] = next;
            steps += after - before;
        } else if (op > 2 && op < 9 && after == before + 1) {
            history.resize(after);
            history.append(next);
            ++steps;
        }
        check(history.at(e.document.history().index()));
        if (QTest::currentTestFailed()) {
            qWarning("at step %d", i);
            return;
        }
    }
    QVERIFY2(steps > 80, "too few steps recorded to mean anything");
}

// A rename tells the one item it changed, nothing more: a view lays out
// again only that item.
void TestEntryListModel::oneRenameChangesOneItem()
{
    Editor e(makeTable(false, 0, 150), Section::Destinations, 70);
    QSignalSpy changed(&e.model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&e.model, &QAbstractItemModel::modelReset);
    QSignalSpy layout(&e.model, &QAbstractItemModel::layoutChanged);
    QSignalSpy inserted(&e.model, &QAbstractItemModel::rowsInserted);
    QVERIFY(e.commitName(QStringLiteral("70新しい名前")));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.constFirst().at(0).toModelIndex(), e.model.index(70));
    QCOMPARE(changed.constFirst().at(1).toModelIndex(), e.model.index(70));
    QVERIFY(reset.isEmpty() && layout.isEmpty() && inserted.isEmpty());
    e.document.history().undo();
    QCOMPARE(changed.size(), 2);
    QVERIFY(reset.isEmpty() && layout.isEmpty() && inserted.isEmpty());
}

void TestEntryListModel::eachChangeTellsItsRole_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("value"); // what the role reads after the change
    QTest::newRow("name") << "name" << int(Qt::DisplayRole) << "02新しい名前";
    QTest::newRow("direction") << "direction" << int(EntryListModel::DirectionRole) << "down";
    QTest::newRow("picture") << "picture" << int(EntryListModel::PictureRole) << "\\p.png";
}

// A change of one item of an entry tells that item with the role of what
// changed, and its undo the same; a view that shows names only need not
// lay out again for a picture.
void TestEntryListModel::eachChangeTellsItsRole()
{
    QFETCH(QString, item);
    QFETCH(int, role);
    QFETCH(QString, value);

    Editor e(makeTable(false, 0, 4), Section::Destinations, 2);
    QSignalSpy changed(&e.model, &QAbstractItemModel::dataChanged);
    const QVariant before = e.model.index(2).data(role);
    if (item == "name") {
        QVERIFY(e.commitName(value));
    } else if (item == "direction") {
        e.commands.setDirection(int(Direction::codes().indexOf(value)));
    } else {
        e.host.choices = {QStringLiteral("/pictures/p.png")};
        e.host.answers = {true}; // stored though the file is not there
        e.commands.setPicture();
    }
    QCOMPARE(e.model.index(2).data(role).toString(), value);
    e.document.history().undo();
    QCOMPARE(e.model.index(2).data(role), before);
    QCOMPARE(changed.size(), 2);
    for (const QList<QVariant> &signal : std::as_const(changed)) {
        QCOMPARE(signal.at(0).toModelIndex(), e.model.index(2));
        QCOMPARE(signal.at(1).toModelIndex(), e.model.index(2));
        const QList<int> roles = signal.at(2).value<QList<int>>();
        QVERIFY2(roles.contains(role), qPrintable(item));
        QCOMPARE(roles.contains(Qt::DisplayRole), item == "name");
    }
}

QTEST_APPLESS_MAIN(TestEntryListModel)
#include "tst_entrylistmodel.moc"
