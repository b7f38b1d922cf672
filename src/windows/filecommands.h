#pragma once

#include "windows/newdocumentdialog.h"

class EntryList;
class EntryView;
class Host;
class QAction;
class QString;
class QWidget;
struct EditorState;

// The File menu: new document, open, save, overwrite save and exit. They
// replace or store the table and keep the data file path, the data folder
// and the overwrite item in step with it.
class FileCommands
{
public:
    FileCommands(EditorState &state, EntryList &list, EntryView &view, Host &host, QWidget &mainWindow,
                 QAction &overwriteSaveAction, NewDocumentDialog &newDocumentDialog);

    void newDocument();
    void open();
    // Opens a file named on the command line as 開く would leave it.
    void openFile(const QString &path);
    // Opens a file dropped on the main window as 開く opens a chosen one:
    // the same-file question, the notices, the chooser left remembering it.
    void openDropped(const QString &path);
    void save();
    void overwriteSave();
    void exit();

private:
    void newDocumentChosen(NewDocumentDialog::Choice choice);
    // Asks before replacing the document with the file it came from; false
    // when the user said No.
    bool openChosen(const QString &path, const QString &previous);
    void readFile(const QString &path);
    static QString dataFolderOf(const QString &path);

    EditorState &m_state;
    EntryList &m_entryList;
    EntryView &m_view;
    Host &m_host;
    QWidget &m_mainWindow;
    QAction &m_overwriteSaveAction;
    NewDocumentDialog &m_newDocumentDialog;
};
