#include "windows/filecommands.h"

#include "editor/editorstate.h"
#include "editor/entrylist.h"
#include "editor/entryview.h"
#include "host/host.h"
#include "signdata/madtfile.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

FileCommands::FileCommands(EditorState &state, EntryList &list, EntryView &view, Host &host, QWidget &mainWindow,
                           QAction &overwriteSaveAction, NewDocumentDialog &newDocumentDialog)
    : m_state(state),
      m_entryList(list),
      m_view(view),
      m_host(host),
      m_mainWindow(mainWindow),
      m_overwriteSaveAction(overwriteSaveAction),
      m_newDocumentDialog(newDocumentDialog)
{
    QObject::connect(&newDocumentDialog, &NewDocumentDialog::chosen, &newDocumentDialog,
                     [this](NewDocumentDialog::Choice choice) { newDocumentChosen(choice); });
}

void FileCommands::newDocument()
{
    m_mainWindow.hide();
    m_newDocumentDialog.show();
    m_newDocumentDialog.raise();
    m_newDocumentDialog.activateWindow();
}

void FileCommands::newDocumentChosen(NewDocumentDialog::Choice choice)
{
    if (choice == NewDocumentDialog::Cancel) {
        const int index = m_state.selectedIndex;
        if (index >= 0 && index < m_view.entryCount()) {
            m_view.highlightEntry(index);
            m_entryList.select(index);
        }
    } else {
        m_state.tail.clear();
        if (choice == NewDocumentDialog::Single) {
            m_state.section = Section::Destinations;
            m_state.table = SignTable::singleTemplate();
        } else {
            m_state.table = SignTable::splitTemplate();
        }
        m_state.selectedIndex = 0;
        m_entryList.refresh();
    }
    m_mainWindow.show();
    m_newDocumentDialog.hide();
    if (choice != NewDocumentDialog::Cancel) {
        m_overwriteSaveAction.setEnabled(false);
        m_host.forget(Host::Chooser::DataFile);
    }
}

void FileCommands::open()
{
    const QString previous = m_host.rememberedPath(Host::Chooser::DataFile);
    if (const std::optional<QString> path = m_host.showOpen(Host::Chooser::DataFile, m_host.currentFolder())) {
        if (!openChosen(*path, previous))
            return;
    }
    m_entryList.refresh();
}

bool FileCommands::openChosen(const QString &path, const QString &previous)
{
    if (path == QLatin1String("*.madt") || path == previous) {
        if (!m_host.ask(QStringLiteral("作業しているデータは消えます。よろしいですか？"),
                        QStringLiteral("同じファイルを開きます")))
            return false;
    }
    readFile(path);
    return true;
}

void FileCommands::openDropped(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString previous = m_host.rememberedPath(Host::Chooser::DataFile);
    // As if chosen: the chooser offers it next time, and dropping or
    // choosing it again asks first.
    m_host.takeChoice(Host::Chooser::DataFile, absolute);
    if (openChosen(absolute, previous))
        m_entryList.refresh();
}

void FileCommands::openFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_host.takeChoice(Host::Chooser::DataFile, absolute);
    readFile(absolute);
    m_entryList.refresh();
}

void FileCommands::readFile(const QString &path)
{
    SignTable table;
    QByteArray tail;
    QString error;
    switch (MadtFile::read(path, table, &error, nullptr, &tail)) {
    case MadtFile::Read:
        m_state.filePath = path;
        m_state.dataFolder = dataFolderOf(path);
        m_state.table = table;
        m_state.tail = tail;
        // Told now, not first when saving after the work is done.
        if (table.rowCount() > SignTable::MaxRows)
            m_host.notify(QStringLiteral("このファイルには%1行あります。データファイルに保存できるのは%2行までなので、"
                                         "保存するには%3行以上削除してください")
                              .arg(table.rowCount())
                              .arg(SignTable::MaxRows)
                              .arg(table.rowCount() - SignTable::MaxRows));
        // The old view and position may not exist in the new table.
        m_state.selectedIndex = 0;
        if (!table.isSplitLayout())
            m_state.section = Section::Destinations;
        m_overwriteSaveAction.setEnabled(true);
        break;
    case MadtFile::WrongVersion: m_host.notify(QStringLiteral("このデータファイルはVER.1です。編集できません")); break;
    case MadtFile::Failed: m_host.notify(error); break;
    }
}

QString FileCommands::dataFolderOf(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

void FileCommands::save()
{
    const std::optional<QString> chosen = m_host.showSave(Host::Chooser::DataFile);
    if (!chosen)
        return;
    const QString &path = *chosen;
    QString error;
    if (!MadtFile::write(path, m_state.table, m_state.tail, &error)) {
        m_host.notify(error);
        return;
    }
    m_state.filePath = path;
    m_state.dataFolder = dataFolderOf(path);
    m_overwriteSaveAction.setEnabled(true);
}

void FileCommands::overwriteSave()
{
    QString error;
    if (!MadtFile::write(m_state.filePath, m_state.table, m_state.tail, &error))
        m_host.notify(error);
}

void FileCommands::exit()
{
    if (m_host.ask(QStringLiteral("終了しますか？保存していないデータは消えます"), QStringLiteral("終了")))
        m_host.quit();
}
