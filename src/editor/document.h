#pragma once

#include "editor/editorstate.h"

#include <QObject>
#include <QUndoStack>

class QUndoCommand;

// The document being edited: the table with the section and entry on view,
// the file it came from and the data folder, what the file held after its
// rows, and the history of edits with the point last saved. Every edit is a
// command pushed here (see editcommands.h); the views follow the signals.
class Document : public QObject
{
    Q_OBJECT

public:
    // Edits kept for undoing; older ones are let go, so that a long session
    // does not grow without bound.
    static constexpr int HistoryLimit = 1000;

    explicit Document(QObject *parent = nullptr);

    const EditorState &state() const { return m_state; }
    // The views move the selection and switch the section here directly:
    // neither is an edit. Edits go through push().
    EditorState &state() { return m_state; }
    const SignTable &table() const { return m_state.table; }

    QUndoStack &history() { return m_history; }
    // Applies an edit and records it for undoing.
    void push(QUndoCommand *command);
    // True when the table differs from what was last opened or saved.
    bool isModified() const { return !m_history.isClean(); }

    // A new document or an opened file: the table replaced, the first entry
    // of section on view, a fresh history with nothing to save.
    void replace(const SignTable &table, Section section, const QString &filePath, const QString &dataFolder,
                 const QByteArray &tail);
    // Saved to filePath: it is now the file in use, and this the saved point.
    void markSaved(const QString &filePath, const QString &dataFolder);

    // For the commands: the table and the view have changed.
    void notifyChanged() { emit changed(); }

signals:
    // A new document or another file took the old one's place; changed()
    // follows.
    void replaced();
    // The table changed, and with it possibly the section and entry on
    // view: an edit, its undo or redo, or a replacement.
    void changed();
    // The file in use or the data folder changed.
    void fileChanged();
    void modifiedChanged(bool modified);

private:
    EditorState m_state;
    QUndoStack m_history;
};
