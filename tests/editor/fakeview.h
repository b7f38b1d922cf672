#pragma once

#include "editor/entryview.h"

#include <QStringList>

// The list and fields as plain values.
class FakeView : public EntryView
{
public:
    QStringList entries;
    int highlighted = -1;
    QString name;
    QString picture;
    QString direction;
    int directionCode = -1; // the highlighted item of the direction chooser
    bool editingEnabled = true;

    void clearEntries() override
    {
        entries.clear();
        highlighted = -1;
    }
    void addEntry(const QString &text) override { entries.append(text); }
    void setEntry(int index, const QString &text) override { entries[index] = text; }
    int entryCount() const override { return int(entries.size()); }
    void highlightEntry(int index) override { highlighted = index; }
    void showName(const QString &text) override { name = text; }
    void showPicture(const QString &text) override { picture = text; }
    void showDirection(const QString &text, int code) override
    {
        direction = text;
        directionCode = code;
    }
    void setEditingEnabled(bool enabled) override { editingEnabled = enabled; }
};
