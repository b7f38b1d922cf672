#pragma once

#include <QString>
#include <QStringList>

#include "signdata/signtable.h"

class Document;
class EntryList;
class Host;

// The commands on entries: add, delete, commit the name, set the direction
// and the picture, move, and add dropped pictures, each on the selected
// entry. Each asks what it must ask first, then pushes one edit onto the
// document, or nothing when the edit would change nothing.
class EntryCommands
{
public:
    EntryCommands(Document &document, EntryList &list, Host &host);

    // False when nothing was added.
    bool add();
    void remove();
    // Stores typed as the selected entry's name; false when the name is
    // refused (the user is told why) or no entry that may be edited is
    // selected.
    bool commitName(const QString &typed);
    // A name typed for the selected entry and not committed is a pending
    // edit: it differs from the stored name in the form it would be stored.
    bool isNamePending(const QString &typed) const;
    // Commits a pending name before the user leaves the entry or the
    // document is written or replaced; true when the user may go on.
    bool commitPendingName(const QString &typed);
    // False when a pending name would be refused.
    bool canCommitPendingName(const QString &typed) const;
    void setDirection(int index);
    void setPicture();

    // Move the selected entry within its section: one place up or down, or
    // to view index target, as far as it gets without passing the section's
    // end or a marker. The entry stays selected; the counts stay as they are.
    void moveUp();
    void moveDown();
    void moveTo(int target);

    // Adds an entry for each picture file behind the selected entry, in the
    // order of the file names, each named after its file without the
    // extension. Files whose name cannot be stored are told about in one
    // notice and left out; when the others would not fit in the file's rows,
    // nothing is added.
    void addPictures(const QStringList &paths);

    // True when the selected entry can take new entries behind it.
    bool canAddBehindSelection() const { return editableRow() >= 0; }
    // True when the selected entry may be deleted: an entry, and not the
    // last of its section.
    bool canRemove() const;

private:
    // The current row when it is an entry of the section on view (not its
    // end, as the count puts it, nor a row named as a marker); -1 otherwise.
    int editableRow() const;
    // False, with a notice, when the count of the section on view cannot
    // follow entries added or removed.
    bool countCanChange();
    void changeItem(const QString &text, QString SignRow::*field, const QString &value);

    Document &m_document;
    EntryList &m_entryList;
    Host &m_host;
};
