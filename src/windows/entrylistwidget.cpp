#include "windows/entrylistwidget.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

const QString entryMimeType = QStringLiteral("application/x-makuedit-entry");

// The view index an entry drag of this process carries, or -1.
int draggedEntry(const QMimeData *mime)
{
    const QList<QByteArray> parts = mime->data(entryMimeType).split(' ');
    bool ok = parts.size() == 2 && parts.at(0).toLongLong() == QCoreApplication::applicationPid();
    const int index = ok ? parts.at(1).toInt(&ok) : -1;
    return ok ? index : -1;
}

} // namespace

int ChoiceList::chosenRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ChoiceList::focusInEvent(QFocusEvent *event)
{
    const bool hadCurrent = currentIndex().isValid();
    QListWidget::focusInEvent(event);
    viewport()->update();
    if (!hadCurrent && currentIndex().isValid()) {
        const QSignalBlocker blocker(this);
        selectionModel()->clearCurrentIndex();
    }
}

void ChoiceList::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

void ChoiceList::paintEvent(QPaintEvent *event)
{
    QListWidget::paintEvent(event);
    // The style marks the focus on the current item only, and not at all
    // with nothing current: a frame round the list shows where the keys go.
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Shown whether the focus came by the keyboard or by a click: the
    // frame is the list's only sign of it.
    option.state |= QStyle::State_KeyboardFocusChange;
    option.rect = viewport()->rect().adjusted(0, 0, -1, -1);
    option.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

QItemSelectionModel::SelectionFlags ChoiceList::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // A click beside the items would clear the highlight, a Ctrl+click on
    // the highlighted item would remove it.
    if (!index.isValid() || command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return command;
}

EntryListWidget::EntryListWidget(QWidget *parent) : ChoiceList(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false); // drawn below, between the items
}

QMimeData *EntryListWidget::entryDragData(int viewIndex)
{
    auto *mime = new QMimeData;
    mime->setData(entryMimeType,
                  QByteArray::number(QCoreApplication::applicationPid()) + ' ' + QByteArray::number(viewIndex));
    return mime;
}

void EntryListWidget::addText(const QString &text)
{
    auto *item = new QListWidgetItem(text);
    addItem(item);
    measure(item);
}

void EntryListWidget::setText(int row, const QString &text)
{
    QListWidgetItem *item = this->item(row);
    if (!item || item->text() == text)
        return;
    item->setText(text);
    measure(item);
}

void EntryListWidget::measure(QListWidgetItem *item)
{
    auto size = m_sizes.constFind(item->text());
    if (size == m_sizes.constEnd()) {
        // Names are few; a list of names this long was typed one by one.
        if (m_sizes.size() > 4096)
            m_sizes.clear();
        // Measured as the view itself would, without a size of its own.
        item->setData(Qt::SizeHintRole, QVariant());
        const QModelIndex index = indexFromItem(item);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        size = m_sizes.insert(item->text(), itemDelegateForIndex(index)->sizeHint(option, index));
    }
    item->setSizeHint(*size);
}

void EntryListWidget::changeEvent(QEvent *event)
{
    ChoiceList::changeEvent(event);
    // Another font or style measures every text anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_sizes.clear();
        for (int row = 0; row < count(); ++row)
            measure(item(row));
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
    ChoiceList::keyPressEvent(event);
}

void EntryListWidget::startDrag(Qt::DropActions)
{
    const int row = chosenRow();
    if (row < 0 || !canDrag(row))
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(entryDragData(row));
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
    ChoiceList::dragMoveEvent(event);
    if (!takes(event)) {
        event->ignore();
        return;
    }
    // An entry lands above the section's end marker, the last item, so the
    // line is never drawn below it.
    const int line
        = draggedEntry(event->mimeData()) >= 0 ? qMin(insertionPoint(event->position().toPoint()), count() - 1) : -1;
    if (line != m_dropLine) {
        m_dropLine = line;
        viewport()->update();
    }
    event->acceptProposedAction();
}

void EntryListWidget::dragLeaveEvent(QDragLeaveEvent *event)
{
    ChoiceList::dragLeaveEvent(event);
    endDrag();
}

void EntryListWidget::dropEvent(QDropEvent *event)
{
    endDrag();
    if (!takes(event))
        return;
    event->acceptProposedAction();
    const int from = draggedEntry(event->mimeData());
    if (from < 0) {
        filesDropped(event->mimeData());
        return;
    }
    // Dropped between two items: the entry ends where the line was, counted
    // without itself.
    const int line = insertionPoint(event->position().toPoint());
    moveDropped(from, line > from ? line - 1 : line);
}

void EntryListWidget::paintEvent(QPaintEvent *event)
{
    ChoiceList::paintEvent(event);
    if (m_dropLine < 0 || count() == 0)
        return;
    const bool below = m_dropLine >= count();
    const QRect item = visualItemRect(this->item(below ? count() - 1 : m_dropLine));
    const int y = below ? item.bottom() : item.top();
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(item.left(), y, item.right(), y);
}

bool EntryListWidget::takes(const QDropEvent *event) const
{
    return draggedEntry(event->mimeData()) >= 0 || acceptsFiles(event->mimeData());
}

int EntryListWidget::insertionPoint(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return count() > 0 && pos.y() < visualItemRect(item(0)).top() ? 0 : count();
    return index.row() + (pos.y() > visualRect(index).center().y() ? 1 : 0);
}

void EntryListWidget::endDrag()
{
    stopAutoScroll();
    setState(NoState);
    m_dropLine = -1;
    viewport()->update();
}
