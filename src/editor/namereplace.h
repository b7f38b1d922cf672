#pragma once

#include "editor/editcommands.h"

#include <QList>
#include <QString>
#include <QStringList>

class Document;
class Host;

// Text found and replaced in the names of the section on view. A name's
// first two characters are its number by convention: unless they are
// included they are neither searched nor replaced, so that renaming a line
// does not renumber its faces.
class NameReplace
{
public:
    struct Search
    {
        QString text;
        bool includeNumber = false;
    };

    // What a replacement would store: the new names of the entries that
    // change, and a line for each name left as it was because it could not
    // be stored (the face and the reason).
    struct Outcome
    {
        ChangeRowItems::Values names;
        QStringList refused;
    };

    NameReplace(Document &document, Host &host);

    // True when name holds the text in the part searched.
    static bool matches(const QString &name, const Search &search);
    // The name with every occurrence of the text in the part searched
    // replaced.
    static QString replaced(const QString &name, const Search &search, const QString &replacement);

    // The entries of the section on view whose names hold the text, by
    // their positions.
    QList<int> matchingEntries(const Search &search) const;
    // The first entry after the one the keys are on whose name holds the
    // text, going round from the list's end to its start; -1 for none.
    int nextMatch(const Search &search) const;
    Outcome outcome(const QList<int> &positions, const Search &search, const QString &replacement) const;

    // Selects the next match alone; false when there is none.
    bool findNext(const Search &search);
    // Selects every match as a block; how many were selected.
    int selectAll(const Search &search);
    // Replaces in the selected entries, or in every entry of the section
    // on view, as one step; the names that cannot be stored are told in
    // one notice and left as they were. Returns how many names changed.
    int replaceSelected(const Search &search, const QString &replacement);
    int replaceAll(const Search &search, const QString &replacement);

private:
    int replaceIn(const QList<int> &positions, const Search &search, const QString &replacement);

    Document &m_document;
    Host &m_host;
};
