#include "editor/entrylistmodel.h"

#include "editor/document.h"

#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

EntryListModel::EntryListModel(Document &document, QObject *parent)
    : QAbstractListModel(parent),
      m_document(document),
      m_selectionModel(this)
{
    followDocument();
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

void EntryListModel::followDocument()
{
    // The selection model moves its items with the rows while the list
    // changes; the document says where the selection stands once the step
    // is done (stepDone).
    const Document *document = &m_document;
    connect(document, &Document::sectionAboutToBeShown, this, [this] {
        m_following = true;
        beginResetModel();
    });
    connect(document, &Document::sectionShown, this, [this] {
        endResetModel();
        m_following = false;
    });
    connect(document, &Document::entriesAboutToBeInserted, this, [this](int position, int count) {
        m_following = true;
        beginInsertRows(QModelIndex(), position, position + count - 1);
    });
    connect(document, &Document::entriesInserted, this, [this] {
        endInsertRows();
        m_following = false;
    });
    connect(document, &Document::entriesAboutToBeRemoved, this, [this](int position, int count) {
        m_following = true;
        beginRemoveRows(QModelIndex(), position, position + count - 1);
    });
    connect(document, &Document::entriesRemoved, this, [this] {
        endRemoveRows();
        m_following = false;
    });
    // The model names the place by the item it goes before, as the items
    // stand before the move; the document moves nothing onto itself.
    connect(document, &Document::entriesAboutToBeMoved, this, [this](int from, int count, int to) {
        m_following = true;
        beginMoveRows(QModelIndex(), from, from + count - 1, QModelIndex(), to > from ? to + count : to);
    });
    connect(document, &Document::entriesMoved, this, [this] {
        endMoveRows();
        m_following = false;
    });
}

int EntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_document.shownCount();
}

QString EntryListModel::displayText(int position) const
{
    // The end of the section is where its count puts it, whatever the row
    // there is named (a file whose count and markers disagree).
    const SignTable &table = m_document.table();
    if (m_document.isEntry(position))
        return table.row(m_document.rowOf(position)).name;
    return sectionEndText(table.effectiveSection(m_document.section()));
}

QVariant EntryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return displayText(index.row());
    case PictureRole:
    case DirectionRole: {
        if (!m_document.isEntry(index.row()))
            return {};
        const SignRow &row = m_document.table().row(m_document.rowOf(index.row()));
        return role == PictureRole ? row.image : row.direction;
    }
    default: return {};
    }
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

void EntryListModel::itemsChanged(const QList<int> &rows, SignRowField field)
{
    QList<int> roles;
    if (field == &SignRow::name)
        roles = {Qt::DisplayRole, Qt::EditRole};
    else if (field == &SignRow::image)
        roles = {PictureRole};
    else if (field == &SignRow::direction)
        roles = {DirectionRole};
    else
        return; // nothing the list shows
    // Neighbouring items as one change each.
    int first = -1;
    int last = -1;
    const auto tell = [&] {
        if (first >= 0)
            emit dataChanged(index(first), index(last), roles);
    };
    const int shownFirst = m_document.shownRows().first;
    const int count = rowCount();
    QList<int> positions;
    for (const int row : rows) {
        const int position = row - shownFirst;
        if (position >= 0 && position < count)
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
    const int count = rowCount();
    for (const int position : selection.positions) {
        if (position < count)
            items.select(index(position), index(position));
    }
    m_selectionModel.select(items, QItemSelectionModel::ClearAndSelect);
    if (selection.current >= 0 && selection.current < count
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
    if (!m_document.select(next, TypedName::Telling::AfterEvent)) {
        QTimer::singleShot(0, this, &EntryListModel::showSelection);
        return;
    }
    // Kept inside the list (no marker among entries, never none): the view
    // shows it as the document keeps it, its own current item left alone.
    if (inView().positions != m_document.selection().positions)
        putSelection();
}
