#pragma once

#include "windows/newdocumentdialog.h"

#include <QMetaObject>

class Document;
class Host;
class QString;
class QWidget;

// The File menu: new document, open, save, overwrite save and exit. They
// replace or store the document. Unsaved changes are never dropped unasked:
// new, open, a dropped file and exit ask first whether to save them. Each
// is a user's action, begun through Document::act, so that a name being
// typed is part of what they ask about and write.
class FileCommands
{
public:
    FileCommands(Document &document, Host &host, QWidget &mainWindow);
    ~FileCommands();
    FileCommands(const FileCommands &) = delete;
    FileCommands &operator=(const FileCommands &) = delete;

    // Told of each data file read into the document or written from it,
    // and asked before the document is written over its own file: false
    // keeps the file as it is.
    std::function<void(const QString &path)> fileRead;
    std::function<void(const QString &path)> fileWritten;
    std::function<bool(const QString &path)> mayOverwrite;

    void newDocument();
    // Made on first use, a child window of the main window: the main
    // window shows sooner without it.
    NewDocumentDialog &newDocumentDialog();
    void open();
    // Opens a file named on the command line as 開く would leave it.
    void openFile(const QString &path);
    // Opens a file dropped on the main window as 開く opens a chosen one:
    // the same-file question, the notices, the chooser left remembering it.
    void openDropped(const QString &path);
    // Both false when the file was not written (cancelled or failed).
    bool save();
    bool overwriteSave();
    void exit();

    // With unsaved changes, asks whether to save them first: true when the
    // command may go on (saved, or the user chose to drop them).
    bool maybeSave();

private:
    void newDocumentChosen(NewDocumentDialog::Choice choice);
    // Asks before replacing the document with the file it came from; false
    // when the user said No.
    bool openChosen(const QString &path, const QString &previous);
    void readFile(const QString &path);
    static QString dataFolderOf(const QString &path);

    Document &m_document;
    Host &m_host;
    QWidget &m_mainWindow;
    NewDocumentDialog *m_newDocumentDialog = nullptr;
    // Cut when this goes: the dialog outlives the commands in the main
    // window's teardown.
    QMetaObject::Connection m_chosenConnection;
};
