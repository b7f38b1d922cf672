#include "host/picturepath.h"

#include "signdata/cp932.h"
#include "signdata/picturename.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

// Names in the table begin with the Windows separator; a "/" is taken alike.
QString withoutLeadingSeparator(const QString &storedName)
{
    return !storedName.isEmpty() && isSeparator(storedName.front()) ? storedName.mid(1) : storedName;
}

// The entry of dir that name stands for: the exact name when it is there,
// else the one entry of that kind matching without regard to case. Data made
// on Windows may differ from the disk in case only ("shiro.BMP").
// A name typed on Linux may hold the JIS forms of a few characters where the
// stored name has the Windows forms ("〜" for "～"); they match as well.
// A picture is a regular file, reached through links or not. A named pipe,
// a device or a socket would hold a reader up for ever, or feed it without
// end: such a name leads to no picture.
bool isRegularFile(const QFileInfo &info)
{
    return info.isFile();
}

QString findEntry(const QDir &dir, const QString &name, bool folder, bool *notAFile)
{
    const QFileInfo exact(dir.filePath(name));
    if (folder ? exact.isDir() : isRegularFile(exact))
        return name;

    QString match;
    bool matchIsFile = false;
    // System files (pipes, devices, sockets) are listed too, so that a name
    // leading to one is told apart from a missing one.
    const QDir::Filters kind = folder ? QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files | QDir::System;
    const QStringList entries = dir.entryList(kind | QDir::Hidden);
    const QString wanted = Cp932::windowsForm(name);
    for (const QString &entry : entries) {
        if (Cp932::windowsForm(entry).compare(wanted, Qt::CaseInsensitive) == 0) {
            const QFileInfo info(dir.filePath(entry));
            if (!info.exists())
                continue; // a link to nothing
            if (!match.isEmpty())
                return QString(); // several candidates: none is the one meant
            match = entry;
            matchIsFile = folder || isRegularFile(info);
        }
    }
    if (!folder && (match.isEmpty() ? exact.exists() && !exact.isDir() : !matchIsFile)) {
        if (notAFile)
            *notAFile = true;
        return QString();
    }
    return match;
}

// The table item naming a picture by these folder and file names, each in
// the form the file stores; nothing, with the reason in problem, when the
// rule for picture names refuses it.
std::optional<QString> storedFrom(const QStringList &names, QString *problem)
{
    QString stored;
    for (const QString &part : names) {
        const QString name = Cp932::windowsForm(part);
        // A "\" (also a typed "¥") inside a name would read as a subfolder.
        if (name.contains(u'\\')) {
            if (problem)
                *problem = QStringLiteral("画像「%1」の名前に「\\」(¥)は使えません").arg(name);
            return std::nullopt;
        }
        stored += u'\\' + name;
    }
    const QString reason = PictureName::problem(stored);
    if (!reason.isEmpty()) {
        if (problem)
            *problem = reason;
        return std::nullopt;
    }
    return stored;
}

} // namespace

std::optional<QString> PicturePath::storedName(const QString &chosenPath, QString *problem)
{
    return storedFrom({QFileInfo(chosenPath).fileName()}, problem);
}

std::optional<QString> PicturePath::nameInside(const QString &path, const QString &folder, QString *problem)
{
    if (folder.isEmpty())
        return std::nullopt;
    // The folder may be reached through a link and the chooser may answer
    // with the link resolved, or the other way round: both are tried.
    const QFileInfo file(path);
    const QFileInfo dir(folder);
    const std::pair<QString, QString> candidates[] = {
        {QDir::cleanPath(file.absoluteFilePath()), QDir::cleanPath(dir.absoluteFilePath())},
        {file.canonicalFilePath(), dir.canonicalFilePath()},
    };
    for (const auto &[filePath, folderPath] : candidates) {
        if (filePath.isEmpty() || folderPath.isEmpty())
            continue;
        const QString relative = QDir(folderPath).relativeFilePath(filePath);
        if (relative.isEmpty() || relative == QLatin1String(".") || relative == QLatin1String("..")
            || relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative))
            continue;
        return storedFrom(relative.split(u'/'), problem);
    }
    return std::nullopt;
}

QString PicturePath::join(const QString &folder, const QString &storedName)
{
    QString name = withoutLeadingSeparator(storedName);
    name.replace(u'\\', u'/');
    if (folder.isEmpty())
        return QDir::toNativeSeparators(name);
    return QDir::toNativeSeparators(folder.endsWith(u'/') ? folder + name : folder + u'/' + name);
}

QString PicturePath::resolve(const QString &folder, const QString &storedName, Match *match)
{
    const QStringList names = PictureName::parts(storedName);
    if (match)
        *match = Match();
    if (folder.isEmpty() || names.isEmpty())
        return QString();
    QDir dir(folder);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const bool last = i == names.size() - 1;
        const QString entry = findEntry(dir, names.at(i), !last, match ? &match->notAFile : nullptr);
        if (entry.isEmpty())
            return QString();
        if (match && entry != names.at(i)) {
            const QString &name = names.at(i);
            if (Cp932::windowsForm(entry) != Cp932::windowsForm(name))
                match->ignoringCase = true;
            if (entry.compare(name, Qt::CaseInsensitive) != 0)
                match->windowsForm = true;
        }
        if (last)
            return dir.filePath(entry);
        dir.setPath(dir.filePath(entry));
    }
    return QString();
}
