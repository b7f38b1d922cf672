#pragma once

#include <QString>

// The fields of the selected entries, as the main window shows them: the
// name field, the picture label, the direction field and chooser, and the
// controls that edit them. None of these calls may report back as a user's
// edit.
class EntryView
{
public:
    virtual ~EntryView() = default;

    virtual void showName(const QString &name) = 0;
    virtual void showPicture(const QString &picture) = 0;
    // The direction field's text, and the item of the direction chooser to
    // highlight: the code's index among the direction codes, -1 for a code
    // that is none of them (the field then shows the code itself) or for
    // entries whose directions differ (the field then shows nothing).
    virtual void showDirection(const QString &text, int code) = 0;

    // The direction chooser and the picture button: enabled while entries
    // are selected, not an end marker.
    virtual void setEditingEnabled(bool enabled) = 0;
    // The name field and its commit button: a name belongs to one face, so
    // they take typing only while one entry alone is selected.
    virtual void setNameEditable(bool editable) = 0;
};
