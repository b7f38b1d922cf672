#pragma once

#include <QString>
#include <QStringList>

#include "signdata/signtable.h"

class Document;
class Host;

// The commands on entries: add, delete, set the direction and the picture,
// move, and add dropped pictures (the name is TypedName's), each on the entries
// selected in the section on view. Each asks what it must ask first, then
// pushes one edit onto the document with the entries it acts on, or nothing
// when the edit would change nothing; what the table forbids the edits
// refuse themselves.
class EntryCommands
{
public:
    EntryCommands(Document &document, Host &host);

    // Adds a new entry behind the last selected one and selects it; false
    // when nothing was added.
    bool add();
    // Deletes the selected entries after one question.
    void remove();
    // The direction of the chooser's item index, and a picture chosen once,
    // for every selected entry, as one step. A chosen picture that is not
    // there is stored only when the user says so.
    void setDirection(int index);
    void setPicture();

    // Move the selected entries together within their section, in their
    // order: one place up or down, or so that the first stands at view
    // index target, as far as they get without passing the section's end or
    // a marker. They stay selected; the counts stay as they are.
    void moveUp();
    void moveDown();
    void moveTo(int target);

    // Adds an entry for each picture file behind the last selected entry, in
    // the order of the file names, each named after its file without the
    // extension. Files whose name cannot be stored are told about in one
    // notice and left out; when the others would not fit in the file's rows,
    // nothing is added.
    void addPictures(const QStringList &paths);

    // The selected entries on the clipboard (see FaceClipboard); cut takes
    // them out as well, as one step, where 削除 would (without its
    // question).
    void copy();
    void cut();
    // Puts in the faces the clipboard holds behind the last selected entry,
    // or at the end of the section when its end marker is selected, as one
    // step, and selects them. Lines that cannot be faces are told in one
    // notice and left out; when the rest would not fit in the file's rows,
    // nothing is put in. Pictures of faces copied in another data folder
    // that lie outside this one are offered for copying in, as 画像 offers.
    void paste();
    // Selects every entry of the section on view.
    void selectAll();

    // True when the selection can take new entries behind it.
    bool canAddBehindSelection() const;
    // True when the selected entries may be deleted: entries, and not all of
    // their section.
    bool canRemove() const;
    bool canCopy() const { return canAddBehindSelection(); }
    bool canCut() const { return canRemove(); }
    // True when there is a place to paste and the clipboard holds faces or
    // text.
    bool canPaste() const;
    bool canSelectAll() const;

private:
    // The positions of the selected entries, markers never among them.
    QList<int> selectedEntries() const;
    void changeItems(const QString &text, QString SignRow::*field, const QString &value);
    // Where pasted faces go in: behind the last selected entry, or at the
    // selected end marker; -1 with nothing selected.
    int pastePosition() const;
    // The pictures of faces from another data folder, copied in when the
    // user says so and named as this folder has them; what could not be
    // copied is added to told.
    void placePictures(QList<SignRow> &faces, const QString &from, QStringList *told);
    // Tells the user the rows are full; false then.
    bool checkRoom(int wanted);
    // False, with a notice, when the count of the section on view cannot
    // follow entries added or removed.
    bool countCanChange();

    Document &m_document;
    Host &m_host;
};
