#pragma once

#include <QHash>
#include <QListWidget>

#include <functional>

// A list whose highlighted item is the user's choice: it changes only by a
// click on an item, the keys that move through the items, or the editor.
// The focus alone never makes an item current (Qt would make the first one
// current, and the arrow keys would then start below it), and nothing takes
// the highlight away, so the highlighted item is always the one in use.
// List2, and the base of List1.
class ChoiceList : public QListWidget
{
public:
    using QListWidget::QListWidget;

    // The highlighted row, or -1.
    int chosenRow() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override;
};

// List1: besides the choice list, Ctrl+Up and Ctrl+Down move the entry,
// an entry dragged within the list moves to where it is dropped, and files
// dropped on it go to the window. The document decides every move; the
// list is filled from it afterwards, never rearranged by the view.
class EntryListWidget final : public ChoiceList
{
public:
    explicit EntryListWidget(QWidget *parent);

    // What dragging the entry at viewIndex carries: the process, so that a
    // drop from another instance is no move, and the view index.
    static QMimeData *entryDragData(int viewIndex);

    // Adds an item, or changes its text, with its size measured once for
    // each text: the list lays all items out again after every edit, and
    // measuring every text each time costs a millisecond on a full sign.
    void addText(const QString &text);
    void setText(int row, const QString &text);

    // Where the line between items is drawn while an entry is dragged over
    // the list (0 above the first item), or -1.
    int dropLine() const { return m_dropLine; }

    std::function<void(int step)> moveBy;
    std::function<bool(int viewIndex)> canDrag;
    std::function<void(int from, int to)> moveDropped;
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

private:
    bool takes(const QDropEvent *event) const;
    // The gap between items nearest to pos: 0 above the first item, count()
    // below the last.
    int insertionPoint(const QPoint &pos) const;
    void endDrag();
    void measure(QListWidgetItem *item);

    int m_dropLine = -1;
    QHash<QString, QSize> m_sizes; // the size of an item by its text
};
