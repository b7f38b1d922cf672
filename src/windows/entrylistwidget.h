#pragma once

#include <QHash>
#include <QListView>
#include <QListWidget>
#include <QStyledItemDelegate>

#include <functional>

class EntryListModel;

// A list whose highlighted items are the user's choice: they change only by
// a click on an item, the keys that move through the items, or the editor.
// The focus alone never makes an item current (Qt would make the first one
// current, and the arrow keys would then start below it), a click beside
// the items takes nothing away, and a frame round the list shows where the
// keys go. View is the item view it is made of.
template<typename View>
class ChoiceView : public View
{
public:
    using View::View;

    // The first highlighted row, or -1.
    int chosenRow() const;

protected:
    // Whether the frame round the list shows that it has the focus.
    void setFocusFrameShown(bool shown);

    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override;

private:
    bool m_focusFrameShown = true;
};

// List2: one direction highlighted at most, never none taken away by a
// click.
using ChoiceList = ChoiceView<QListWidget>;

// Measures an item's text once for each text: the list lays all items out
// again after every insertion, and measuring every text each time costs a
// millisecond on a full sign.
class EntryItemDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // While entries are dragged over the list, the line where they would
    // land is the only mark drawn: no frame round the current item.
    void setFocusShown(bool shown) { m_focusShown = shown; }
    // Another font or style measures every text anew.
    void forgetSizes() { m_sizes.clear(); }
    // How many texts were measured; the rest came from the kept sizes.
    int measured() const { return m_measured; }

private:
    mutable QHash<QString, QSize> m_sizes;
    mutable int m_measured = 0;
    bool m_focusShown = true;
};

// List1, a view of the entry list model: besides the choice list, Ctrl+Up
// and Ctrl+Down move the selected entries, entries dragged within the list
// move to where they are dropped, and files dropped on it go to the window.
// The document decides every move; the list follows the model, never
// rearranged by the view.
class EntryListWidget final : public ChoiceView<QListView>
{
public:
    explicit EntryListWidget(QWidget *parent);

    void setEntryModel(EntryListModel *model);
    EntryItemDelegate &itemDelegate() { return m_delegate; }

    // What dragging the entries at positions within the list carries: the
    // process, so that a drop from another instance is no move, and the
    // positions.
    static QMimeData *entryDragData(const QList<int> &positions);

    // Where the line between items is drawn while entries are dragged over
    // the list (0 above the first item), or -1. Meanwhile neither the list
    // nor its current item has a focus frame, which would read as where
    // they land.
    int dropLine() const { return m_dropLine; }

    std::function<void(int step)> moveBy;
    std::function<bool(const QList<int> &positions)> canDrag;
    // The entries at positions dropped at line, the gap between items.
    std::function<void(const QList<int> &positions, int line)> moveDropped;
    std::function<bool(const QMimeData *mime)> acceptsFiles;
    std::function<void(const QMimeData *mime)> filesDropped;

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void startDrag(Qt::DropActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override;
    // A rename changes one item: when it keeps its height and is no wider
    // than the list's contents, only that item is painted again; the list
    // view would lay out every item anew.
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

private:
    // True when the item, as it now reads, fits the place the layout gave it.
    bool fitsLayout(const QModelIndex &index) const;
    bool takes(const QDropEvent *event) const;
    // The gap between items nearest to pos: 0 above the first item, the
    // count below the last.
    int insertionPoint(const QPoint &pos) const;
    int count() const;
    void endDrag();
    void showDropLine(int line);
    // The keys start from the item the document made current.
    void followCurrent();

    EntryItemDelegate m_delegate;
    int m_dropLine = -1;
    bool m_following = false;
};
