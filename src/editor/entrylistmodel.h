#pragma once

#include "editor/entryselection.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>

class Document;

// The entry list of the section on view as an item model: one item for each
// entry and one for the end marker (shown with its end text), with the
// selection as a selection model. It reads the document as it stands and
// follows its signals, each change of the list begun before the document
// makes it and ended after, and each change of an item with the role of
// what changed; it shows the document's selection in the selection model,
// and a selection a view makes goes to the document. A name typed for the
// entry left that the document refuses keeps the document's selection,
// shown again once the event that made the other is over.
class EntryListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // Beside the text (the display and edit roles): an entry's stored
    // picture name and direction code; nothing for the end marker.
    enum Role { PictureRole = Qt::UserRole, DirectionRole };

    explicit EntryListModel(Document &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QItemSelectionModel *selectionModel() { return &m_selectionModel; }

    // Shows the document's selection in the selection model.
    void showSelection();

    // What an item shows: the entry's name, or the end text of the section.
    QString displayText(int position) const;

signals:
    // The document's selection, not one a view made, is in the selection
    // model: the views take its current item as where the keys start.
    void selectionShown();

private:
    void followDocument();
    void itemsChanged(const QList<int> &rows, SignRowField field);
    void stepDone();
    void selectedInView();
    void putSelection();

    Document &m_document;
    QItemSelectionModel m_selectionModel;
    // The selection model is being changed by the document, not a view:
    // while the list changes, and while the document's selection is put in.
    bool m_following = false;
    // A selection a view made is on its way to the document.
    bool m_selecting = false;
};
