#pragma once

#include "editor/entryselection.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>

#include <functional>

class Document;

// The entry list of the section on view as an item model: one item for each
// entry and one for the end marker (shown with its end text), with the
// selection as a selection model. It follows the document's signals, each
// change as the rows it touched, and shows the document's selection in the
// selection model; a selection a view makes goes to the document.
class EntryListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit EntryListModel(Document &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QItemSelectionModel *selectionModel() { return &m_selectionModel; }

    // Asked before a selection made in a view goes to the document; false
    // keeps the document's, shown again once the event that made the other
    // is over.
    std::function<bool(const EntrySelection &next)> beforeSelecting;

    // Shows the document's selection in the selection model.
    void showSelection();

    // What an item shows: the entry's name, or the end text of the section.
    QString displayText(int position) const;

signals:
    // The document's selection, not one a view made, is in the selection
    // model: the views take its current item as where the keys start.
    void selectionShown();

private:
    void reset();
    void inserted(int position, int count);
    void removed(int position, int count);
    void moved(int from, int count, int to);
    void itemsChanged(const QList<int> &rows);
    void stepDone();
    void selectedInView();
    void putSelection();

    Document &m_document;
    QItemSelectionModel m_selectionModel;
    // The list as the views last heard of it: its first row and its items.
    int m_first = 0;
    int m_count = 0;
    // A change told in terms the list cannot follow (a file whose counts
    // do not match its rows): the list starts anew once the step is done.
    bool m_lost = false;
    // The selection model is being changed by the document, not a view.
    bool m_following = false;
    // A selection a view made is on its way to the document.
    bool m_selecting = false;
};
