#include "filecommands.h"

#include "editorstate.h"
#include "entrylist.h"
#include "entryview.h"
#include "host.h"
#include "madtfile.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

FileCommands::FileCommands(EditorState &state, EntryList &list, EntryView &view, Host &host,
                           QWidget &mainWindow, QAction &uhozonf, Newf &newf)
    : m_state(state), m_list(list), m_view(view), m_host(host), m_mainWindow(mainWindow), m_uhozonf(uhozonf),
      m_newf(newf)
{
    QObject::connect(&newf, &Newf::chosen, &newf, [this](Newf::Choice choice) { newChosen(choice); });
}

void FileCommands::newDocument()
{
    m_mainWindow.hide();
    m_newf.show();
    m_newf.raise();
    m_newf.activateWindow();
}

void FileCommands::newChosen(Newf::Choice choice)
{
    if (choice == Newf::Cancel) {
        const int index = m_state.sentaku01;
        if (index >= 0 && index < m_view.entryCount()) {
            m_view.highlightEntry(index);
            m_list.select(index);
        }
    } else {
        if (choice == Newf::Single) {
            m_state.kirikae1 = 0;
            m_state.table = SignTable::singleTemplate();
        } else {
            m_state.table = SignTable::splitTemplate();
        }
        m_state.sentaku01 = 0;
        m_list.hyoji();
    }
    m_mainWindow.show();
    m_newf.hide();
    if (choice != Newf::Cancel) {
        m_uhozonf.setEnabled(false);
        m_host.setFileName(Host::Chooser::Fopen, QString());
    }
}

void FileCommands::open()
{
    m_host.setStartFolder(Host::Chooser::Fopen, m_host.currentFolder());
    const QString previous = m_host.fileName(Host::Chooser::Fopen);
    if (m_host.showOpen(Host::Chooser::Fopen)) {
        const QString path = m_host.fileName(Host::Chooser::Fopen);
        if (path == QLatin1String("*.madt") || path == previous) {
            if (!m_host.ask(QStringLiteral("作業しているデータは消えます。よろしいですか？"),
                            QStringLiteral("同じファイルを開きます")))
                return;
        }
        readFile(path);
    }
    m_list.hyoji();
}

void FileCommands::openFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_host.takeChoice(Host::Chooser::Fopen, absolute);
    readFile(absolute);
    m_list.hyoji();
}

void FileCommands::readFile(const QString &path)
{
    SignTable table;
    QString error;
    switch (MadtFile::read(path, table, &error)) {
    case MadtFile::Read:
        m_state.makupas = path;
        m_state.fpas = dataFolderOf(path);
        m_state.table = table;
        // The old view and position may not exist in the new table.
        m_state.sentaku01 = 0;
        if (!table.isSplitLayout())
            m_state.kirikae1 = 0;
        m_uhozonf.setEnabled(true);
        break;
    case MadtFile::WrongVersion:
        m_host.notify(QStringLiteral("このデータファイルはVER.1です。編集できません"));
        break;
    case MadtFile::Failed:
        m_host.notify(error);
        break;
    }
}

QString FileCommands::dataFolderOf(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

void FileCommands::save()
{
    if (!m_host.showSave(Host::Chooser::Fopen))
        return;
    const QString path = m_host.fileName(Host::Chooser::Fopen);
    QString error;
    if (!MadtFile::write(path, m_state.table, &error)) {
        m_host.notify(error);
        return;
    }
    m_state.makupas = path;
    m_state.fpas = dataFolderOf(path);
    m_uhozonf.setEnabled(true);
}

void FileCommands::overwriteSave()
{
    QString error;
    if (!MadtFile::write(m_state.makupas, m_state.table, &error))
        m_host.notify(error);
}

void FileCommands::exit()
{
    if (m_host.ask(QStringLiteral("終了しますか？保存していないデータは消えます"), QStringLiteral("終了")))
        m_host.quit();
}
