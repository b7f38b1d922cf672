#pragma once

#include <QAbstractItemView>
#include <QList>
#include <QRect>
#include <QString>

#include <algorithm>

// An item view's items as the tests read them: by row of its model.

inline QRect itemRect(const QAbstractItemView *view, int row)
{
    return view->visualRect(view->model()->index(row, 0));
}

inline int itemCount(const QAbstractItemView *view)
{
    return view->model()->rowCount();
}

inline QString itemText(const QAbstractItemView *view, int row)
{
    return view->model()->index(row, 0).data().toString();
}

inline int currentRow(const QAbstractItemView *view)
{
    return view->currentIndex().row();
}

inline QList<int> selectedRows(const QAbstractItemView *view)
{
    QList<int> rows;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The texts of the items, the selected ones in brackets.
inline QStringList itemTexts(const QAbstractItemView *view)
{
    QStringList texts;
    const QList<int> selected = selectedRows(view);
    for (int row = 0; row < itemCount(view); ++row) {
        const QString text = itemText(view, row);
        texts.append(selected.contains(row) ? "[" + text + "]" : text);
    }
    return texts;
}

// Selects the item at row alone, as a click on it would.
inline void selectRow(QAbstractItemView *view, int row)
{
    view->setCurrentIndex(view->model()->index(row, 0));
}
