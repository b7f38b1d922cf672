#include "editor/entrylistmodel.h"

#include "editor/document.h"

#include <QScopedValueRollback>
#include <QTimer>

EntryListModel::EntryListModel(Document &document, QObject *parent)
    : QAbstractListModel(parent),
      m_document(document),
      m_selectionModel(this)
{
    const SignTable::ShownRows shown = document.shownRows();
    m_first = shown.first;
    m_count = shown.count;
    connect(&document, &Document::sectionShown, this, &EntryListModel::reset);
    connect(&document, &Document::entriesInserted, this, &EntryListModel::inserted);
    connect(&document, &Document::entriesRemoved, this, &EntryListModel::removed);
    connect(&document, &Document::entriesMoved, this, &EntryListModel::moved);
    connect(&document, &Document::rowItemsChanged, this, &EntryListModel::itemsChanged);
    connect(&document, &Document::changed, this, &EntryListModel::stepDone);
    connect(&document, &Document::selectionChanged, this, [this] {
        // A view's own selection is shown as the document keeps it once it
        // has got there (selectedInView).
        if (!m_selecting)
            showSelection();
    });
    connect(&m_selectionModel, &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_following)
            selectedInView();
    });
    showSelection();
}

int EntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QString EntryListModel::displayText(int position) const
{
    // The end of the section is where its count puts it, whatever the row
    // there is named (a file whose count and markers disagree).
    const SignTable &table = m_document.table();
    if (m_document.isEntry(position))
        return table.row(m_document.rowOf(position)).name;
    return table.effectiveSection(m_document.section()) == Section::Types ? QStringLiteral("種別ここまで")
                                                                          : QStringLiteral("行先ここまで");
}

QVariant EntryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_count || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return displayText(index.row());
}

Qt::ItemFlags EntryListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // A marker stays where it is.
    if (m_document.isEntry(index.row()))
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

void EntryListModel::reset()
{
    const QScopedValueRollback following(m_following, true);
    beginResetModel();
    const SignTable::ShownRows shown = m_document.shownRows();
    m_first = shown.first;
    m_count = shown.count;
    m_lost = false;
    endResetModel();
}

void EntryListModel::inserted(int position, int count)
{
    if (m_lost || position < 0 || position > m_count || count <= 0) {
        m_lost = true;
        return;
    }
    const QScopedValueRollback following(m_following, true);
    beginInsertRows(QModelIndex(), position, position + count - 1);
    m_count += count;
    endInsertRows();
}

void EntryListModel::removed(int position, int count)
{
    if (m_lost || position < 0 || count <= 0 || position + count > m_count) {
        m_lost = true;
        return;
    }
    const QScopedValueRollback following(m_following, true);
    beginRemoveRows(QModelIndex(), position, position + count - 1);
    m_count -= count;
    endRemoveRows();
}

void EntryListModel::moved(int from, int count, int to)
{
    if (m_lost || from < 0 || to < 0 || count <= 0 || from + count > m_count || to + count > m_count) {
        m_lost = true;
        return;
    }
    const QScopedValueRollback following(m_following, true);
    // The model names the place by the item it goes before, as the items
    // stand before the move.
    if (beginMoveRows(QModelIndex(), from, from + count - 1, QModelIndex(), to > from ? to + count : to))
        endMoveRows();
}

void EntryListModel::itemsChanged(const QList<int> &rows)
{
    if (m_lost)
        return;
    // Neighbouring items as one change each.
    int first = -1;
    int last = -1;
    const auto tell = [&] {
        if (first >= 0)
            emit dataChanged(index(first), index(last), {Qt::DisplayRole});
    };
    QList<int> positions;
    for (const int row : rows) {
        const int position = row - m_first;
        if (position >= 0 && position < m_count)
            positions.append(position);
    }
    std::sort(positions.begin(), positions.end());
    for (const int position : positions) {
        if (first >= 0 && position <= last + 1) {
            last = qMax(last, position);
            continue;
        }
        tell();
        first = last = position;
    }
    tell();
}

void EntryListModel::stepDone()
{
    const SignTable::ShownRows shown = m_document.shownRows();
    if (m_lost || shown.count != m_count || shown.first != m_first)
        reset();
    // The selection model moved its items with the rows; the document says
    // where the selection stands once the step is done.
    if (!m_selecting)
        showSelection();
}

void EntryListModel::putSelection()
{
    const QScopedValueRollback following(m_following, true);
    const EntrySelection &selection = m_document.selection();
    QItemSelection items;
    for (const int position : selection.positions) {
        if (position < m_count)
            items.select(index(position), index(position));
    }
    m_selectionModel.select(items, QItemSelectionModel::ClearAndSelect);
    if (selection.current >= 0 && selection.current < m_count
        && m_selectionModel.currentIndex().row() != selection.current)
        m_selectionModel.setCurrentIndex(index(selection.current), QItemSelectionModel::NoUpdate);
}

void EntryListModel::showSelection()
{
    putSelection();
    emit selectionShown();
}

void EntryListModel::selectedInView()
{
    const auto inView = [this] {
        QList<int> positions;
        for (const QModelIndex &index : m_selectionModel.selectedRows())
            positions.append(index.row());
        return EntrySelection::of(positions, m_selectionModel.currentIndex().row());
    };
    const EntrySelection next = inView();
    if (next == m_document.selection())
        return;
    // Never none: the document's stays.
    if (next.isEmpty()) {
        putSelection();
        return;
    }
    // Whatever is done before the selection moves (a typed name stored)
    // leaves the view's selection as it is until the document has it.
    const QScopedValueRollback selecting(m_selecting, true);
    if (beforeSelecting && !beforeSelecting(next)) {
        QTimer::singleShot(0, this, &EntryListModel::showSelection);
        return;
    }
    m_document.select(next);
    // Kept inside the list (no marker among entries, never none): the view
    // shows it as the document keeps it, its own current item left alone.
    if (inView().positions != m_document.selection().positions)
        putSelection();
}
