#include "editor/entrycommands.h"

#include "editor/editorstate.h"
#include "editor/entrylist.h"
#include "editor/entryview.h"
#include "host/host.h"
#include "host/picturepath.h"
#include "signdata/cp932.h"
#include "signdata/madtfile.h"

#include <QFileInfo>

#include <algorithm>

EntryCommands::EntryCommands(EditorState &state, EntryList &list, EntryView &view, Host &host)
    : m_state(state),
      m_entryList(list),
      m_view(view),
      m_host(host)
{
}

int EntryCommands::editableRow() const
{
    const int row = m_entryList.currentRow();
    if (row < 0 || row >= m_state.table.rowCount() || m_state.table.isMarkerRow(row))
        return -1;
    return row;
}

void EntryCommands::add()
{
    const int row = editableRow();
    if (row < 0)
        return;
    SignTable &table = m_state.table;
    if (table.rowCount() >= SignTable::MaxRows) {
        m_host.notify(QStringLiteral("データファイルに保存できるのは%1行までです。これ以上追加できません")
                          .arg(SignTable::MaxRows));
        return;
    }
    const int count = m_entryList.sectionCountItem();
    table.setHeader(count, QString::number(table.headerNumber(count) + 1));
    table.insertRow(row + 1, SignRow::newEntry());
    m_entryList.refresh();
}

void EntryCommands::remove()
{
    const int row = editableRow();
    if (row < 0 || m_entryList.singleEntrySection())
        return;
    SignTable &table = m_state.table;
    const QString question = QString::number(row) + QStringLiteral("行目「") + table.row(row).name
        + QStringLiteral("」のデータを完全に削除します。よろしいですか？");
    if (!m_host.ask(question, QStringLiteral("削除")))
        return;
    const int count = m_entryList.sectionCountItem();
    table.setHeader(count, QString::number(table.headerNumber(count) - 1));
    table.setHeader(m_entryList.typeSection() ? SignTable::StartType : SignTable::StartDestination,
                    QStringLiteral("0"));
    table.removeRow(row);
    m_entryList.refresh();
}

QString EntryCommands::nameProblem(const QString &name)
{
    if (name.contains(u'"'))
        return QStringLiteral("名前にダブルクォーテーション(\")は使えません");
    // The display program drops blanks around an item when it reads it.
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    if (!name.isEmpty() && (blank(name.front()) || blank(name.back())))
        return QStringLiteral("名前の最初と最後に空白は使えません");
    const QString problem = MadtFile::itemProblem(name);
    return problem.isEmpty() ? QString() : QStringLiteral("名前に") + problem;
}

void EntryCommands::commitName(const QString &typed)
{
    // Stored as the file will read it back, in Windows's characters.
    const QString name = Cp932::windowsForm(typed);
    const QString problem = nameProblem(name);
    if (!problem.isEmpty()) {
        m_host.notify(problem);
        return;
    }
    const int index = m_state.selectedIndex;
    m_state.table.setRowField(m_entryList.rowOf(index), &SignRow::name, name);
    if (index >= 0 && index < m_view.entryCount()) {
        m_view.setEntry(index, name);
        m_view.highlightEntry(index);
    }
    m_entryList.select(index);
}

void EntryCommands::setDirection(int index)
{
    const QStringList &codes = EntryList::directionCodes();
    if (index < 0 || index >= codes.size())
        return;
    m_state.table.setRowField(m_entryList.currentRow(), &SignRow::direction, codes.at(index));
    m_view.showDirection(EntryList::directionLabels().at(index));
}

void EntryCommands::setPicture()
{
    const int row = m_entryList.currentRow();
    const std::optional<Host::ChosenPicture> picture = m_host.choosePicture(m_state.dataFolder);
    if (!picture)
        return;
    m_state.table.setRowField(row, &SignRow::image, picture->storedName);
    m_view.showPicture(picture->storedName);
}

void EntryCommands::moveUp()
{
    moveTo(m_state.selectedIndex - 1);
}

void EntryCommands::moveDown()
{
    moveTo(m_state.selectedIndex + 1);
}

void EntryCommands::moveTo(int target)
{
    const int row = editableRow();
    const int from = m_state.selectedIndex;
    const int count = m_entryList.viewCount();
    if (row < 0 || from < 0 || from >= count)
        return;
    // Step toward the target and stop before the first place that is no
    // entry of this section, so that no marker moves and none is passed.
    const int step = target < from ? -1 : 1;
    int to = from;
    while (to != target) {
        const int next = to + step;
        if (next < 0 || next >= count || m_state.table.isMarkerRow(m_entryList.rowOf(next)))
            break;
        to = next;
    }
    if (to == from)
        return;
    m_state.table.moveRow(row, m_entryList.rowOf(to));
    m_state.selectedIndex = to;
    m_entryList.refresh();
}

void EntryCommands::addPictures(const QStringList &paths)
{
    const int row = editableRow();
    if (row < 0 || paths.isEmpty())
        return;
    QStringList sorted = paths;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return QFileInfo(a).fileName() < QFileInfo(b).fileName();
    });

    QList<SignRow> entries;
    QStringList refused;
    for (const QString &path : std::as_const(sorted)) {
        const QFileInfo file(path);
        QString problem;
        const std::optional<QString> stored = PicturePath::storedName(path, &problem);
        // Named as Commit name would store the file's name.
        const QString name = Cp932::windowsForm(file.completeBaseName());
        if (stored) {
            problem = nameProblem(name);
            // A marker's name in the middle of a section would end it there.
            if (problem.isEmpty() && SignTable::isMarkerName(name))
                problem = QStringLiteral("「設定不可」で終わる名前は区切りになるので使えません");
        }
        if (!stored || !problem.isEmpty()) {
            refused.append(file.fileName() + QStringLiteral("：") + problem);
            continue;
        }
        SignRow entry = SignRow::newEntry();
        entry.image = *stored;
        entry.name = name;
        entries.append(entry);
    }

    SignTable &table = m_state.table;
    const int fit = qMax(0, SignTable::MaxRows - table.rowCount());
    if (entries.size() > fit) {
        m_host.notify(QStringLiteral("データファイルに保存できるのは%1行までです。あと%2件しか追加できないので、"
                                     "%3件の画像はどれも追加しませんでした")
                          .arg(SignTable::MaxRows)
                          .arg(fit)
                          .arg(entries.size()));
        return;
    }
    if (!entries.isEmpty()) {
        const int count = m_entryList.sectionCountItem();
        table.setHeader(count, QString::number(table.headerNumber(count) + entries.size()));
        for (int i = 0; i < entries.size(); ++i)
            table.insertRow(row + 1 + i, entries.at(i));
        m_entryList.refresh();
    }
    if (!refused.isEmpty())
        m_host.notify(QStringLiteral("次のファイルは追加しませんでした。\n") + refused.join(u'\n'));
}
