#include "editor/entrycommands.h"

#include "editor/editorstate.h"
#include "editor/entrylist.h"
#include "editor/entryview.h"
#include "host/host.h"
#include "signdata/cp932.h"
#include "signdata/madtfile.h"

EntryCommands::EntryCommands(EditorState &state, EntryList &list, EntryView &view, Host &host)
    : m_state(state), m_entryList(list), m_view(view), m_host(host)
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
