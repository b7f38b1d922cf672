#include "windows/filecommands.h"

#include "editor/document.h"
#include "host/host.h"
#include "signdata/madtfile.h"

#include <QDir>
#include <QFileInfo>

FileCommands::FileCommands(Document &document, Host &host, QWidget &mainWindow)
    : m_document(document),
      m_host(host),
      m_mainWindow(mainWindow)
{
}

NewDocumentDialog &FileCommands::newDocumentDialog()
{
    if (!m_newDocumentDialog) {
        m_newDocumentDialog = new NewDocumentDialog(&m_mainWindow);
        m_chosenConnection = QObject::connect(m_newDocumentDialog, &NewDocumentDialog::chosen, m_newDocumentDialog,
                                              [this](NewDocumentDialog::Choice choice) { newDocumentChosen(choice); });
    }
    return *m_newDocumentDialog;
}

FileCommands::~FileCommands()
{
    QObject::disconnect(m_chosenConnection);
}

bool FileCommands::maybeSave()
{
    if (!m_document.isModified())
        return true;
    switch (m_host.askToSave()) {
    case Host::SaveAnswer::Save:
        // A document with a file is saved over it; one without (new, or
        // never saved) asks where.
        return m_document.filePath().isEmpty() ? save() : overwriteSave();
    case Host::SaveAnswer::Discard: return true;
    case Host::SaveAnswer::Cancel: break;
    }
    return false;
}

void FileCommands::newDocument()
{
    if (!maybeSave())
        return;
    m_mainWindow.hide();
    NewDocumentDialog &dialog = newDocumentDialog();
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

void FileCommands::newDocumentChosen(NewDocumentDialog::Choice choice)
{
    if (choice != NewDocumentDialog::Cancel) {
        // A single document shows its destinations; a split one keeps the
        // section on view. The data folder stays: pictures are still found
        // there. There is no file to overwrite until the first save.
        const bool single = choice == NewDocumentDialog::Single;
        m_document.replace(single ? SignTable::singleTemplate() : SignTable::splitTemplate(),
                           single ? Section::Destinations : m_document.section(), QString(), m_document.dataFolder(),
                           QByteArray());
        m_host.forget(Host::Chooser::DataFile);
    }
    m_mainWindow.show();
    m_newDocumentDialog->hide();
}

void FileCommands::open()
{
    if (!maybeSave())
        return;
    const QString previous = m_host.rememberedPath(Host::Chooser::DataFile);
    // A file read replaces the document, which the views follow; a cancel
    // or a refused file changes nothing.
    if (const std::optional<QString> path = m_host.showOpen(Host::Chooser::DataFile, m_host.currentFolder()))
        openChosen(*path, previous);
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
    if (!maybeSave())
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString previous = m_host.rememberedPath(Host::Chooser::DataFile);
    // As if chosen: the chooser offers it next time, and dropping or
    // choosing it again asks first.
    m_host.takeChoice(Host::Chooser::DataFile, absolute);
    openChosen(absolute, previous);
}

void FileCommands::openFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_host.takeChoice(Host::Chooser::DataFile, absolute);
    readFile(absolute);
}

void FileCommands::readFile(const QString &path)
{
    SignTable table;
    QByteArray tail;
    QString error;
    switch (MadtFile::read(path, table, &error, nullptr, &tail)) {
    case MadtFile::Read:
        // The old view may not exist in the new table; the list starts at
        // its first entry. A name being typed that cannot be stored keeps
        // the document, which then holds nothing of this file.
        if (!m_document.replace(table, m_document.section(), path, dataFolderOf(path), tail))
            return;
        if (fileRead)
            fileRead(path);
        // Told now, not first when saving after the work is done.
        if (table.rowCount() > SignTable::MaxRows)
            m_host.notify(QStringLiteral("このファイルには%1行あります。データファイルに保存できるのは%2行までなので、"
                                         "保存するには%3行以上削除してください")
                              .arg(table.rowCount())
                              .arg(SignTable::MaxRows)
                              .arg(table.rowCount() - SignTable::MaxRows));
        break;
    case MadtFile::WrongVersion:
    case MadtFile::Failed: m_host.notify(error); break;
    }
}

QString FileCommands::dataFolderOf(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

bool FileCommands::save()
{
    const std::optional<QString> chosen = m_host.showSave(Host::Chooser::DataFile);
    if (!chosen)
        return false;
    const QString &path = *chosen;
    QString error;
    if (!MadtFile::write(path, m_document.table(), m_document.tail(), &error)) {
        m_host.notify(error);
        return false;
    }
    m_document.markSaved(path, dataFolderOf(path));
    if (fileWritten)
        fileWritten(path);
    return true;
}

bool FileCommands::overwriteSave()
{
    if (m_document.filePath().isEmpty())
        return save();
    if (mayOverwrite && !mayOverwrite(m_document.filePath()))
        return false;
    QString error;
    if (!MadtFile::write(m_document.filePath(), m_document.table(), m_document.tail(), &error)) {
        m_host.notify(error);
        return false;
    }
    m_document.markSaved(m_document.filePath(), m_document.dataFolder());
    if (fileWritten)
        fileWritten(m_document.filePath());
    return true;
}

void FileCommands::exit()
{
    // Unsaved changes get the three-way question in place of the plain one,
    // which then has nothing to warn of.
    if (m_document.isModified()) {
        if (maybeSave())
            m_host.quit();
        return;
    }
    if (m_host.ask(QStringLiteral("終了しますか？"), QStringLiteral("終了")))
        m_host.quit();
}
