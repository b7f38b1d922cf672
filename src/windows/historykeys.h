#pragma once

#include <QKeyEvent>
#include <QKeySequence>
#include <QList>

// Undo and redo are bound to these keys themselves: the desktop's standard
// keys differ between desktops, and a bare X11 session has no Ctrl+Y.
namespace HistoryKeys {

inline QKeySequence undo()
{
    return QKeySequence(Qt::CTRL | Qt::Key_Z);
}

inline QList<QKeySequence> redo()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
}

enum class Key { None, Undo, Redo };

inline Key of(const QKeyEvent *event)
{
    const QKeySequence pressed(event->keyCombination());
    if (pressed == undo())
        return Key::Undo;
    return redo().contains(pressed) ? Key::Redo : Key::None;
}

} // namespace HistoryKeys
