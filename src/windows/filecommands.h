#pragma once

#include "newf.h"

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
                 QAction &uhozonf, Newf &newf);

    void newDocument();
    void open();
    // Opens a file named on the command line as 開く would leave it.
    void openFile(const QString &path);
    void save();
    void overwriteSave();
    void exit();

private:
    void newChosen(Newf::Choice choice);
    void readFile(const QString &path);
    static QString dataFolderOf(const QString &path);

    EditorState &m_state;
    EntryList &m_list;
    EntryView &m_view;
    Host &m_host;
    QWidget &m_mainWindow;
    QAction &m_uhozonf;
    Newf &m_newf;
};
