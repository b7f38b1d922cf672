#include "editor/entrycommands.h"

#include "editor/document.h"
#include "editor/editcommands.h"
#include "editor/entrylist.h"
#include "host/host.h"
#include "host/pictureplacement.h"
#include "signdata/cp932.h"
#include "signdata/facename.h"
#include "signdata/madtfile.h"

#include <QFileInfo>

#include <algorithm>

EntryCommands::EntryCommands(Document &document, EntryList &list, Host &host)
    : m_document(document),
      m_entryList(list),
      m_host(host)
{
}

int EntryCommands::editableRow() const
{
    const int row = m_entryList.currentRow();
    return m_document.table().isEntryRow(m_document.state().section, row) ? row : -1;
}

bool EntryCommands::countCanChange()
{
    const EditorState &state = m_document.state();
    if (state.table.isCountExact(state.section))
        return true;
    // Written back as another number, the count would no longer match the
    // rows; it stays as the file has it.
    const bool types = state.table.effectiveSection(state.section) == Section::Types;
    m_host.notify(QStringLiteral("%1の最後の番号「%2」が大きすぎて、幕の数に合わせて変えられません。"
                                 "%1の幕は追加も削除もできません")
                      .arg(types ? QStringLiteral("種別") : QStringLiteral("行先"),
                           state.table.header(state.table.countItem(state.section))));
    return false;
}

bool EntryCommands::add()
{
    if (editableRow() < 0 || !countCanChange())
        return false;
    const EditorState &state = m_document.state();
    if (state.table.rowCount() >= SignTable::MaxRows) {
        m_host.notify(QStringLiteral("データファイルに保存できるのは%1行までです。これ以上追加できません")
                          .arg(SignTable::MaxRows));
        return false;
    }
    // The new entry is selected, so that what is typed next names it.
    const ViewPlace place{state.section, state.selectedIndex + 1};
    m_document.push(new InsertEntries(m_document, QStringLiteral("データ追加"), place, state.section,
                                      state.selectedIndex + 1, {SignRow::newEntry()}));
    return true;
}

bool EntryCommands::canRemove() const
{
    return editableRow() >= 0 && !m_entryList.singleEntrySection();
}

void EntryCommands::remove()
{
    const int row = editableRow();
    if (!canRemove() || !countCanChange())
        return;
    const EditorState &state = m_document.state();
    const QString question = QString::number(row) + QStringLiteral("行目「") + state.table.row(row).name
        + QStringLiteral("」のデータを完全に削除します。よろしいですか？");
    if (!m_host.ask(question, QStringLiteral("削除")))
        return;
    // The entry that moves up into the place is selected, or the end marker.
    const ViewPlace place{state.section, state.selectedIndex};
    m_document.push(new RemoveEntry(m_document, place, state.section, state.selectedIndex));
}

void EntryCommands::changeItem(const QString &text, QString SignRow::*field, const QString &value)
{
    // End markers and "no entry" are refused here, whatever the caller
    // (a button, a key, a menu) made of the selection.
    const int row = editableRow();
    if (row < 0 || m_document.table().row(row).*field == value)
        return; // no edit: nothing to record
    m_document.push(new ChangeRowItem(m_document, text, row, field, value));
}

bool EntryCommands::commitName(const QString &typed)
{
    const int row = editableRow();
    if (row < 0)
        return false;
    // Stored as the file will read it back, in Windows's characters.
    const QString name = Cp932::windowsForm(typed);
    const QString problem = FaceName::problem(name);
    if (!problem.isEmpty()) {
        m_host.notify(problem);
        return false;
    }
    if (m_document.table().row(row).name == name) {
        // Nothing changes, but the field shows the name as stored.
        m_entryList.select(m_document.state().selectedIndex);
        return true;
    }
    changeItem(QStringLiteral("名前の変更"), &SignRow::name, name);
    return true;
}

bool EntryCommands::isNamePending(const QString &typed) const
{
    const int row = editableRow();
    return row >= 0 && m_document.table().row(row).name != Cp932::windowsForm(typed);
}

bool EntryCommands::commitPendingName(const QString &typed)
{
    return !isNamePending(typed) || commitName(typed);
}

bool EntryCommands::canCommitPendingName(const QString &typed) const
{
    return !isNamePending(typed) || FaceName::problem(Cp932::windowsForm(typed)).isEmpty();
}

void EntryCommands::setDirection(int index)
{
    const QStringList &codes = EntryList::directionCodes();
    if (index < 0 || index >= codes.size())
        return;
    changeItem(QStringLiteral("方向の変更"), &SignRow::direction, codes.at(index));
}

void EntryCommands::setPicture()
{
    if (editableRow() < 0)
        return;
    const QString &folder = m_document.state().dataFolder;
    const std::optional<Host::ChosenPicture> picture = m_host.choosePicture(folder, folder);
    if (!picture)
        return;
    changeItem(QStringLiteral("画像の変更"), &SignRow::image, picture->storedName);
}

void EntryCommands::moveUp()
{
    moveTo(m_document.state().selectedIndex - 1);
}

void EntryCommands::moveDown()
{
    moveTo(m_document.state().selectedIndex + 1);
}

void EntryCommands::moveTo(int target)
{
    const int row = editableRow();
    const EditorState &state = m_document.state();
    const int from = state.selectedIndex;
    const int count = m_entryList.viewCount();
    if (row < 0 || from < 0 || from >= count)
        return;
    // Step toward the target and stop before the first place that is no
    // entry of this section, so that no marker moves and none is passed,
    // nor the end its count puts the section at.
    const int step = target < from ? -1 : 1;
    int to = from;
    while (to != target) {
        const int next = to + step;
        if (next < 0 || next >= count || !m_entryList.isEntry(next))
            break;
        to = next;
    }
    if (to == from)
        return;
    // Past entries just like it the table stays as it is: no edit, only
    // the highlight follows the keys or the drag.
    SignTable moved = state.table;
    moved.moveEntry(state.section, from, to);
    if (moved == state.table) {
        m_entryList.showSelected(to);
        return;
    }
    m_document.push(new MoveEntry(m_document, {state.section, to}, state.section, from, to));
}

void EntryCommands::addPictures(const QStringList &paths)
{
    if (editableRow() < 0 || paths.isEmpty() || !countCanChange())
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
        const QString problem = FaceName::problem(name);
        if (!problem.isEmpty()) {
            refused.append(file.fileName() + QStringLiteral("：") + problem);
            continue;
        }
        named.append(path);
        names.append(name);
    }

    const EditorState &state = m_document.state();
    const int fit = qMax(0, SignTable::MaxRows - state.table.rowCount());
    if (named.size() > fit) {
        m_host.notify(QStringLiteral("データファイルに保存できるのは%1行までです。あと%2件しか追加できないので、"
                                     "%3件の画像はどれも追加しませんでした")
                          .arg(SignTable::MaxRows)
                          .arg(fit)
                          .arg(named.size()));
        return;
    }

    // Copied pictures stay in the data folder whatever becomes of the edit:
    // undo takes back the entries, never files.
    const QList<std::optional<PicturePlacement::Placed>> placed
        = PicturePlacement::placeAll(m_host, named, state.dataFolder, &refused);
    QList<SignRow> entries;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        if (!placed.at(i))
            continue;
        SignRow entry = SignRow::newEntry();
        entry.image = placed.at(i)->storedName;
        entry.name = names.at(i);
        entries.append(entry);
    }
    if (!entries.isEmpty())
        m_document.push(new InsertEntries(m_document, QStringLiteral("画像の追加"),
                                          {state.section, state.selectedIndex}, state.section, state.selectedIndex + 1,
                                          entries));
    if (!refused.isEmpty())
        m_host.notify(QStringLiteral("次のファイルは追加しませんでした。\n") + refused.join(u'\n'));
}
