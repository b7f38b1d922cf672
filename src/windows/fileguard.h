#pragma once

#include "editor/diskwatch.h"
#include "editor/recoverycopy.h"

class Document;
class FileCommands;
class Host;

// What keeps the user's work safe beyond the window: the recovery copy of
// unsaved work (with a name being typed), and the watch on the document's
// file for changes made by other programs, tied to the File commands that
// read and write it.
class FileGuard
{
public:
    FileGuard(Document &document, Host &host, FileCommands &files);
    FileGuard(const FileGuard &) = delete;
    FileGuard &operator=(const FileGuard &) = delete;

    DiskWatch &diskWatch() { return m_watch; }
    RecoveryCopy &recovery() { return m_recovery; }

private:
    Host &m_host;
    DiskWatch m_watch;
    RecoveryCopy m_recovery;
};
