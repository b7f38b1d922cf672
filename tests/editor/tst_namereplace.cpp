/*
 * Runs NameReplace against an Editor built from a list of destination names, then reads the shown
 * names back to compare. replaceAll is checked row by row: its return must count exactly the names
 * that changed, a change must be one history step while no change makes none, refusals arrive as
 * one notice, and undo restores both names and selection. selectThenReplace and findNextGoesRound
 * cover replacing within a selection and searching round the list's end.
 */
#include "editor/editorfixture.h"
#include "editor/namereplace.h"
#include "editor/tables.h"

#include <QTest>

// Find and replace over the names of the section on view: what is searched
// (the number left out unless asked), what is refused, and that each
// replacement is one step that brings the selection back.
class TestNameReplace : public QObject
{
    Q_OBJECT

    static SignTable sign(const QStringList &names)
    {
        // Builds a table with as many entries as there are names, then overwrites their names in
        // order from the section's first shown row.
        SignTable table = makeTable(false, 0, int(names.size()));
        for (int i = 0; i < names.size(); ++i)
            table.setRowField(table.shownRows(Section::Destinations).first + i, &SignRow::name, names.at(i));
        return table;
    }

    // Rows that are not entries, such as the end marker, are skipped, so only face names are
    // compared.
    static QStringList names(const Editor &editor)
    {
        QStringList texts;
        const SignTable::ShownRows rows = editor.document.shownRows();
        for (int i = 0; i < rows.count; ++i) {
            if (editor.document.isEntry(i))
                texts.append(editor.table().row(rows.first + i).name);
        }
        return texts;
    }

private slots:
    void replaceAll_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("includeNumber");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("refused");

        const QStringList stations{"01東京駅", "02品川駅", "03駅前", "04大船"};
        QTest::newRow("dropped") << stations << "駅"
                                 << "" << false << QStringList{"01東京", "02品川", "03前", "04大船"} << 0;
        QTest::newRow("prefix") << stations << "東京"
                                << "JR東京" << false << QStringList{"01JR東京駅", "02品川駅", "03駅前", "04大船"} << 0;
        // The first two characters are the number and are left out of the search: 11A11 becomes
        // 11A99. With the number included, it becomes 99A99.
        QTest::newRow("number left out") << QStringList{"11A11", "21B"} << "1"
                                         << "9" << false << QStringList{"11A99", "21B"} << 0;
        QTest::newRow("number included") << QStringList{"11A11", "21B"} << "1"
                                         << "9" << true << QStringList{"99A99", "29B"} << 0;
        // "1" has nothing after its number, and the 1 in 12x lies inside the number, so nothing
        // changes.
        QTest::newRow("short name") << QStringList{"1", "12x"} << "1"
                                    << "2" << false << QStringList{"1", "12x"} << 0;
        // A typed wave dash 〜 matches the stored fullwidth tilde ～.
        QTest::newRow("wave dash typed") << QStringList{"01A～B"} << "〜"
                                         << "-" << false << QStringList{"01A-B"} << 0;
        // Refused names stay; the others are replaced in the same step.
        QTest::newRow("marker") << QStringList{"01行先", "02x"} << "行先"
                                << "設定不可" << false << QStringList{"01行先", "02x"} << 1;
        // "01A " would end in a blank and is refused, while 02AB becomes 02A in the same step.
        QTest::newRow("blank end") << QStringList{"01A B", "02AB"} << "B"
                                   << "" << false << QStringList{"01A B", "02A"} << 1;
        QTest::newRow("tab") << QStringList{"01A", "02B"} << "A"
                             << "\t" << false << QStringList{"01A", "02B"} << 1;
        QTest::newRow("not CP932") << QStringList{"01A", "02A"} << "A"
                                   << "😀" << false << QStringList{"01A", "02A"} << 2;
        QTest::newRow("comma") << QStringList{"01A"} << "A"
                               << "," << false << QStringList{"01A"} << 1;
    }

    void replaceAll()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(bool, includeNumber);
        QFETCH(QStringList, after);
        QFETCH(int, refused);

        Editor editor(sign(before), Section::Destinations, 1);
        // The selection made at construction is recorded so it can be compared after undo.
        const EntrySelection selection = editor.document.selection();
        NameReplace replace(editor.document, editor.host);
        const int changed = replace.replaceAll({find, includeNumber}, replacement);
        QCOMPARE(names(editor), after);
        // The returned count must equal the number of names that differ between before and after.
        int differing = 0;
        for (int i = 0; i < before.size(); ++i)
            differing += before.at(i) != after.at(i);
        QCOMPARE(changed, differing);
        QCOMPARE(editor.document.history().count(), differing > 0 ? 1 : 0);
        if (refused == 0) {
            QVERIFY(editor.host.notices.isEmpty());
        } else {
            QCOMPARE(editor.host.notices.size(), 1);
            // There is one LF per refused name: the header's, plus one between each pair of
            // refusals.
            QCOMPARE(editor.host.notices.constFirst().count(u'\n'), refused);
        }
        // One step, and the selection as it was.
        editor.document.history().undo();
        QCOMPARE(names(editor), before);
        QCOMPARE(editor.document.selection(), selection);
    }

    // すべて選択 leaves the matches as a block for the block actions;
    // 置換 then changes only the selected ones, and undo restores both
    // the names and the block.
    void selectThenReplace()
    {
        Editor editor(sign({"01東京駅", "02品川", "03新宿駅", "04駅"}));
        NameReplace replace(editor.document, editor.host);
        // Three names contain 駅 (02品川 does not), and the matches become the selection.
        QCOMPARE(replace.selectAll({"駅", false}), 3);
        QCOMPARE(editor.document.selection().positions, (QList<int>{0, 2, 3}));
        QCOMPARE(editor.highlights(), (QList<int>{0, 2, 3}));
        editor.document.select(EntrySelection::of({0, 1, 2}, 2));
        // Of the block 0 to 2, only 01東京駅 and 03新宿駅 hold 駅; 04駅 lies outside the block and stays.
        QCOMPARE(replace.replaceSelected({"駅", false}, "站"), 2);
        QCOMPARE(names(editor), (QStringList{"01東京站", "02品川", "03新宿站", "04駅"}));
        // The selection is moved first, so undo has to bring the block back itself.
        editor.document.select(EntrySelection::one(3));
        editor.document.history().undo();
        QCOMPARE(names(editor), (QStringList{"01東京駅", "02品川", "03新宿駅", "04駅"}));
        QCOMPARE(editor.document.selection(), EntrySelection::of({0, 1, 2}, 2));
        QVERIFY(editor.host.notices.isEmpty());
    }

    // 次を検索 goes on from the entry the keys are on, round the list's end,
    // and never stops on the end marker.
    void findNextGoesRound()
    {
        Editor editor(sign({"01A", "02B", "03A", "04C"}), Section::Destinations, 2);
        NameReplace replace(editor.document, editor.host);
        const NameReplace::Search search{"A", false};
        // Starting on entry 2, the next A is found only by going round the end to entry 0, then on
        // to 2 again.
        QVERIFY(replace.findNext(search));
        QCOMPARE(editor.selected(), 0);
        QVERIFY(replace.findNext(search));
        QCOMPARE(editor.selected(), 2);
        // A failed search leaves the selection where it was.
        QVERIFY(!replace.findNext({"Z", false}));
        QCOMPARE(editor.selected(), 2);
        // The marker text is never matched.
        QVERIFY(!replace.findNext({"設定不可", false}));
    }
};

QTEST_GUILESS_MAIN(TestNameReplace)
#include "tst_namereplace.moc"
