#include "windows/entrylistwidget.h"

#include "editor/entrylistmodel.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

const QString entryMimeType = QStringLiteral("application/x-makuedit-entry");

// The positions an entry drag of this process carries, or none.
QList<int> draggedEntries(const QMimeData *mime)
{
    const QList<QByteArray> parts = mime->data(entryMimeType).split(' ');
    if (parts.size() < 2 || parts.at(0).toLongLong() != QCoreApplication::applicationPid())
        return {};
    QList<int> positions;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        bool ok = false;
        const int position = parts.at(i).toInt(&ok);
        if (!ok || position < 0)
            return {};
        positions.append(position);
    }
    return positions;
}

} // namespace

template<typename View>
int ChoiceView<View>::chosenRow() const
{
    const QModelIndexList rows = this->selectionModel()->selectedRows();
    int first = -1;
    for (const QModelIndex &row : rows)
        first = first < 0 ? row.row() : qMin(first, row.row());
    return first;
}

template<typename View>
void ChoiceView<View>::setFocusFrameShown(bool shown)
{
    m_focusFrameShown = shown;
    this->viewport()->update();
}

template<typename View>
void ChoiceView<View>::focusInEvent(QFocusEvent *event)
{
    const bool hadCurrent = this->currentIndex().isValid();
    View::focusInEvent(event);
    this->viewport()->update();
    if (!hadCurrent && this->currentIndex().isValid()) {
        const QSignalBlocker blocker(this);
        this->selectionModel()->clearCurrentIndex();
    }
}

template<typename View>
void ChoiceView<View>::focusOutEvent(QFocusEvent *event)
{
    View::focusOutEvent(event);
    this->viewport()->update();
}

template<typename View>
void ChoiceView<View>::paintEvent(QPaintEvent *event)
{
    View::paintEvent(event);
    // The style marks the focus on the current item only, and not at all
    // with nothing current: a frame round the list shows where the keys go.
    if (!this->hasFocus() || !m_focusFrameShown)
        return;
    QPainter painter(this->viewport());
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Shown whether the focus came by the keyboard or by a click: the
    // frame is the list's only sign of it.
    option.state |= QStyle::State_KeyboardFocusChange;
    option.rect = this->viewport()->rect().adjusted(0, 0, -1, -1);
    option.backgroundColor = this->palette().color(QPalette::Base);
    this->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

template<typename View>
QItemSelectionModel::SelectionFlags ChoiceView<View>::selectionCommand(const QModelIndex &index,
                                                                       const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags command = View::selectionCommand(index, event);
    // A click beside the items would clear the highlight, a Ctrl+click on
    // the highlighted item would remove it. Where several items may be
    // highlighted, Ctrl+click takes one away; whoever keeps the selection
    // keeps the last one.
    const bool several = this->selectionMode() != QAbstractItemView::SingleSelection;
    if (!index.isValid()
        || (!several && command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)))
        return QItemSelectionModel::NoUpdate;
    return command;
}

template class ChoiceView<QListWidget>;
template class ChoiceView<QListView>;

QSize EntryItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    auto size = m_sizes.constFind(text);
    if (size == m_sizes.constEnd()) {
        // Names are few; a list of names this long was typed one by one.
        if (m_sizes.size() > 4096)
            m_sizes.clear();
        ++m_measured;
        size = m_sizes.insert(text, QStyledItemDelegate::sizeHint(option, index));
    }
    return *size;
}

EntryListWidget::EntryListWidget(QWidget *parent) : ChoiceView<QListView>(parent)
{
    setItemDelegate(&m_delegate);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false); // drawn below, between the items
}

void EntryItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_focusShown) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem unfocused(option);
    unfocused.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, unfocused, index);
}

void EntryListWidget::setEntryModel(EntryListModel *model)
{
    // The selection is the model's, which the document's follows; the one
    // the view made for itself stays unused, a child of the view.
    setModel(model);
    setSelectionModel(model->selectionModel());
    connect(model, &EntryListModel::selectionShown, this, [this] { followCurrent(); });
    followCurrent();
}

void EntryListWidget::followCurrent()
{
    // Made current as by the view itself, so that Shift and the arrow keys
    // start there; selecting nothing on the way.
    const QModelIndex current = selectionModel()->currentIndex();
    const QScopedValueRollback following(m_following, true);
    setCurrentIndex(current);
}

QItemSelectionModel::SelectionFlags EntryListWidget::selectionCommand(const QModelIndex &index,
                                                                      const QEvent *event) const
{
    if (m_following)
        return QItemSelectionModel::NoUpdate;
    return ChoiceView<QListView>::selectionCommand(index, event);
}

void EntryListWidget::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    if (topLeft != bottomRight || !topLeft.isValid() || !fitsLayout(topLeft)) {
        ChoiceView<QListView>::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    update(topLeft);
    // As the view would tell it.
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setFirstColumn(topLeft.column());
        event.setLastRow(bottomRight.row());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
}

bool EntryListWidget::fitsLayout(const QModelIndex &index) const
{
    const int row = index.row();
    const int rows = count();
    if (rows < 2)
        return false;
    // The height the layout gave the item: the distance to its neighbour.
    const int top = visualRect(index).top();
    const int height = row + 1 < rows ? visualRect(model()->index(row + 1, 0)).top() - top
                                      : top - visualRect(model()->index(row - 1, 0)).top();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QSize size = itemDelegateForIndex(index)->sizeHint(option, index);
    return size.height() + spacing() * 2 == height && size.width() <= contentsSize().width();
}

int EntryListWidget::count() const
{
    return model() ? model()->rowCount() : 0;
}

QMimeData *EntryListWidget::entryDragData(const QList<int> &positions)
{
    auto *mime = new QMimeData;
    QByteArray data = QByteArray::number(QCoreApplication::applicationPid());
    for (const int position : positions)
        data += ' ' + QByteArray::number(position);
    mime->setData(entryMimeType, data);
    return mime;
}

void EntryListWidget::changeEvent(QEvent *event)
{
    ChoiceView<QListView>::changeEvent(event);
    // Another font or style measures every text anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_delegate.forgetSizes();
        scheduleDelayedItemsLayout();
    }
}

void EntryListWidget::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        moveBy(event->key() == Qt::Key_Up ? -1 : 1);
        event->accept();
        return;
    }
    ChoiceView<QListView>::keyPressEvent(event);
}

void EntryListWidget::startDrag(Qt::DropActions)
{
    QList<int> positions;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        positions.append(index.row());
    std::sort(positions.begin(), positions.end());
    if (positions.isEmpty() || !canDrag(positions))
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(entryDragData(positions));
    drag->exec(Qt::MoveAction);
}

void EntryListWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (!takes(event))
        return;
    setState(DraggingState);
    event->acceptProposedAction();
}

void EntryListWidget::dragMoveEvent(QDragMoveEvent *event)
{
    // The base class scrolls a long list when the pointer nears its edges;
    // whether the drop is taken is decided here.
    ChoiceView<QListView>::dragMoveEvent(event);
    if (!takes(event)) {
        event->ignore();
        return;
    }
    // Entries land above the section's end marker, the last item, so the
    // line is never drawn below it.
    showDropLine(!draggedEntries(event->mimeData()).isEmpty()
                     ? qMin(insertionPoint(event->position().toPoint()), count() - 1)
                     : -1);
    event->acceptProposedAction();
}

void EntryListWidget::dragLeaveEvent(QDragLeaveEvent *event)
{
    ChoiceView<QListView>::dragLeaveEvent(event);
    endDrag();
}

void EntryListWidget::dropEvent(QDropEvent *event)
{
    endDrag();
    if (!takes(event))
        return;
    event->acceptProposedAction();
    const QList<int> positions = draggedEntries(event->mimeData());
    if (positions.isEmpty()) {
        filesDropped(event->mimeData());
        return;
    }
    moveDropped(positions, insertionPoint(event->position().toPoint()));
}

void EntryListWidget::paintEvent(QPaintEvent *event)
{
    ChoiceView<QListView>::paintEvent(event);
    if (m_dropLine < 0 || count() == 0)
        return;
    const bool below = m_dropLine >= count();
    const QRect item = visualRect(model()->index(below ? count() - 1 : m_dropLine, 0));
    // Two pixels across the list on the border of two items, wholly in view
    // above the first.
    const int y = qMax(1, below ? item.bottom() : item.top());
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(0, y, viewport()->width() - 1, y);
}

bool EntryListWidget::takes(const QDropEvent *event) const
{
    return !draggedEntries(event->mimeData()).isEmpty() || acceptsFiles(event->mimeData());
}

int EntryListWidget::insertionPoint(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return count() > 0 && pos.y() < visualRect(model()->index(0, 0)).top() ? 0 : count();
    return index.row() + (pos.y() > visualRect(index).center().y() ? 1 : 0);
}

void EntryListWidget::endDrag()
{
    stopAutoScroll();
    setState(NoState);
    showDropLine(-1);
}

void EntryListWidget::showDropLine(int line)
{
    if (line == m_dropLine)
        return;
    m_dropLine = line;
    m_delegate.setFocusShown(line < 0);
    setFocusFrameShown(line < 0);
}
