#pragma once

#include <QString>

// The visible entry list and the fields of the selected entry, as the main
// window shows them. None of these calls may report back as a user
// selection: the editor runs its own reaction after highlighting.
class EntryView
{
public:
    virtual ~EntryView() = default;

    virtual void clearEntries() = 0;
    virtual void addEntry(const QString &text) = 0;
    virtual void setEntry(int index, const QString &text) = 0;
    virtual int entryCount() const = 0;
    virtual void highlightEntry(int index) = 0;

    virtual void showName(const QString &name) = 0;
    virtual void showPicture(const QString &picture) = 0;
    // The direction field's text, and the item of the direction chooser to
    // highlight: the code's index among the direction codes, -1 for a code
    // that is none of them (the field then shows the code itself).
    virtual void showDirection(const QString &text, int code) = 0;

    // The direction chooser, the commit button and the picture button.
    virtual void setEditingEnabled(bool enabled) = 0;
};
