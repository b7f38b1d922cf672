#pragma once

#include "signdata/signtable.h"

#include <QList>
#include <QString>

// Which faces turning stops at: every face, or those running one way. A
// face running both ways (上下) counts for 上り and for 下り.
enum class DirectionFilter { All, Up, Down, Out };

// The faces of one section of a sign as the display turns through them: the
// section's entries in table order, never its end marker nor a row inside it
// named as one. The film holds every face; a direction filter only decides
// which of them turning stops at. Faces are numbered by their index on the
// film.
class RollOrder
{
public:
    struct Face
    {
        int row = 0; // the table row
        int position = 0; // the item of the section's list
        QString name;
        QString image; // the stored picture name
        QString direction; // the direction code
    };

    RollOrder() = default;
    RollOrder(const SignTable &table, Section section, DirectionFilter filter = DirectionFilter::All);

    const QList<Face> &faces() const { return m_faces; }
    int count() const { return int(m_faces.size()); }
    bool isEmpty() const { return m_faces.isEmpty(); }
    DirectionFilter filter() const { return m_filter; }

    // True when turning stops at the face.
    bool stopsAt(int index) const;
    static bool matches(DirectionFilter filter, const QString &directionCode);

    // The face shown first: the start number's face, the nearest face after
    // it that turning stops at when the filter passes it over (else the
    // nearest before); a start number naming no face starts on the first.
    // -1 when turning stops at no face.
    int start() const { return m_start; }
    // The stops after and before index, and the first and the last; a turn
    // past the end stays where it is (index itself), -1 when there are none.
    int next(int index) const;
    int previous(int index) const;
    int first() const;
    int last() const;
    // The face of a table row, or -1.
    int indexOfRow(int row) const;

private:
    QList<Face> m_faces;
    DirectionFilter m_filter = DirectionFilter::All;
    int m_start = -1;
};
