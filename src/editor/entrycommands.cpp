#include "editor/entrycommands.h"

#include "editor/editorstate.h"
#include "editor/entrylist.h"
#include "editor/entryview.h"
#include "host/host.h"
#include "host/pictureplacement.h"
#include "signdata/cp932.h"
#include "signdata/facename.h"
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
    table.insertEntries(m_state.section, m_state.selectedIndex + 1, {SignRow::newEntry()});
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
    table.removeEntry(m_state.section, m_state.selectedIndex);
    m_entryList.refresh();
}

QString EntryCommands::nameProblem(const QString &name)
{
    return FaceName::problem(name);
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
    m_view.showDirection(EntryList::directionLabels().at(index), index);
}

void EntryCommands::setPicture()
{
    const int row = m_entryList.currentRow();
    const std::optional<Host::ChosenPicture> picture = m_host.choosePicture(m_state.dataFolder, m_state.dataFolder);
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
    m_state.table.moveEntry(m_state.section, from, to);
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

    // Names first: a file whose name cannot be a face is left out before
    // anything is asked or copied.
    QStringList named;
    QStringList names;
    QStringList refused;
    for (const QString &path : std::as_const(sorted)) {
        const QFileInfo file(path);
        // Named as Commit name would store the file's name.
        const QString name = Cp932::windowsForm(file.completeBaseName());
        const QString problem = nameProblem(name);
        if (!problem.isEmpty()) {
            refused.append(file.fileName() + QStringLiteral("：") + problem);
            continue;
        }
        named.append(path);
        names.append(name);
    }

    SignTable &table = m_state.table;
    const int fit = qMax(0, SignTable::MaxRows - table.rowCount());
    if (named.size() > fit) {
        m_host.notify(QStringLiteral("データファイルに保存できるのは%1行までです。あと%2件しか追加できないので、"
                                     "%3件の画像はどれも追加しませんでした")
                          .arg(SignTable::MaxRows)
                          .arg(fit)
                          .arg(named.size()));
        return;
    }

    const QList<std::optional<PicturePlacement::Placed>> placed
        = PicturePlacement::placeAll(m_host, named, m_state.dataFolder, &refused);
    QList<SignRow> entries;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        if (!placed.at(i))
            continue;
        SignRow entry = SignRow::newEntry();
        entry.image = placed.at(i)->storedName;
        entry.name = names.at(i);
        entries.append(entry);
    }
    if (!entries.isEmpty()) {
        table.insertEntries(m_state.section, m_state.selectedIndex + 1, entries);
        m_entryList.refresh();
    }
    if (!refused.isEmpty())
        m_host.notify(QStringLiteral("次のファイルは追加しませんでした。\n") + refused.join(u'\n'));
}
