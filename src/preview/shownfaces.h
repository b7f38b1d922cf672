#pragma once

#include "preview/rollorder.h"
#include "signdata/signtable.h"

#include <QList>

#include <array>
#include <optional>

// Which face each sign of a roll sign shows while it is turned and the data
// changes under it. Both signs start on their start faces (the type sign
// only in a split layout). An edit leaves a sign on its face where that
// still is, else as near its place as a face it stops at. One entry the
// user chooses in the main list turns the sign of that list to it, even a
// face the direction filter passes over; the entry selected by showing the
// other list turns nothing. A new filter moves a sign on to the nearest
// face it stops at; a sign whose faces it all passes over stays on its face.
class ShownFaces
{
public:
    const RollOrder &order(Section section) const { return sign(section).order; }
    // The face a sign stands on (or rolls to), by its index on the film; -1
    // when it has none.
    int face(Section section) const { return sign(section).face; }
    // Whether the layout shows the sign (the type sign: split layouts).
    bool isShown(Section section) const { return section == Section::Destinations || m_split; }
    DirectionFilter filter() const { return m_filter; }

    // Follows table as it is now; the signs now on another face (on a
    // start, both). start: both signs on their start faces, and the main
    // list's selection (selectedRows of the list of onView) is where the
    // user begins, not a choice that turns a sign.
    QList<Section> follow(const SignTable &table, bool start, const QList<int> &selectedRows = {},
                          Section onView = Section::Destinations);
    // The signs moved by the new filter.
    QList<Section> setFilter(const SignTable &table, DirectionFilter filter);

    // Turns a sign by step stops (negative: back), to its first or last
    // stop, or to a face; false when it stays where it is.
    bool turn(Section section, int step);
    bool turnToEnd(Section section, bool last);
    bool turnTo(Section section, int face);

    // The sign of the list on view (onView) to the face of a table row, as
    // a click on it in that list does: the sign turned, or nothing.
    std::optional<Section> showRow(const SignTable &table, Section onView, int row);
    // The main list's selection is now selectedRows of the list of onView:
    // the sign turned when the user chose one entry there, or nothing.
    std::optional<Section> selectionChanged(const SignTable &table, const QList<int> &selectedRows, Section onView);

    // Table rows about to be put in before row, taken out from row, or the
    // count of them at from taken out and put back so that the first stands
    // at to: a sign keeps to its face while the rows around it move, in its
    // own section and the other alike (a type face put in moves every
    // destination down a row). A sign whose face is taken out goes on to
    // a face near its place at the next follow.
    void rowsInserted(int row, int count);
    void rowsRemoved(int row, int count);
    void rowsMoved(int from, int count, int to);

private:
    struct Sign
    {
        RollOrder order;
        int face = -1;
        // The table row of the face, kept in step with the rows that move
        // under it between two follows; -1 when it has none or it went.
        int row = -1;
    };
    Sign &sign(Section section) { return m_signs[section == Section::Types ? 0 : 1]; }
    const Sign &sign(Section section) const { return m_signs[section == Section::Types ? 0 : 1]; }
    QList<Section> follow(const SignTable &table, bool start, bool refilter);
    bool moveTo(Sign &sign, int face);

    std::array<Sign, 2> m_signs;
    bool m_split = false;
    DirectionFilter m_filter = DirectionFilter::All;
    // What the main list had selected last, to tell a choice from a
    // switch of lists.
    int m_lastSelectedRow = -1;
    Section m_lastSection = Section::Destinations;
};
