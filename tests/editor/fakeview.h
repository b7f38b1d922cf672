/*
 * Stands in for the entry view in editor tests. Each override stores what the editor shows in a
 * public field, so a test can read back the name, picture, direction and editing states. Until a
 * call arrives, each field keeps the default given below.
 */
#pragma once

#include "editor/entryview.h"

#include <QStringList>

// The fields as plain values.
class FakeView : public EntryView
{
public:
    QString name;
    QString picture;
    QString direction;
    int directionCode = -1; // the highlighted item of the direction chooser
    bool editingEnabled = true;
    bool nameEditable = true;

    void showName(const QString &text) override { name = text; }
    void showPicture(const QString &text) override { picture = text; }
    void showDirection(const QString &text, int code) override
    {
        direction = text;
        directionCode = code;
    }
    void setEditingEnabled(bool enabled) override { editingEnabled = enabled; }
    void setNameEditable(bool editable) override { nameEditable = editable; }
};
