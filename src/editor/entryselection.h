#pragma once

#include "signdata/signtable.h"

#include <QList>

#include <algorithm>

// The items selected in the entry list of the section on view, by their
// positions in it (ascending), and the item the keys move on from. An end
// marker is selected alone or not at all.
struct EntrySelection
{
    QList<int> positions;
    int current = -1;

    static EntrySelection one(int position) { return {{position}, position}; }
    // The positions in any order, each once.
    static EntrySelection of(QList<int> positions, int current)
    {
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        return {positions, current};
    }
    // The positions from first to last.
    static EntrySelection range(int first, int last, int current)
    {
        QList<int> positions;
        for (int position = first; position <= last; ++position)
            positions.append(position);
        return {positions, current};
    }

    bool isEmpty() const { return positions.isEmpty(); }
    int size() const { return int(positions.size()); }
    int first() const { return positions.isEmpty() ? -1 : positions.constFirst(); }
    int last() const { return positions.isEmpty() ? -1 : positions.constLast(); }
    bool contains(int position) const { return std::binary_search(positions.begin(), positions.end(), position); }

    bool operator==(const EntrySelection &other) const
    {
        return positions == other.positions && current == other.current;
    }
    bool operator!=(const EntrySelection &other) const { return !(*this == other); }
};

// Where the entry list stands: the section on view and the selection.
struct ViewPlace
{
    Section section = Section::Destinations;
    EntrySelection selection;
};
