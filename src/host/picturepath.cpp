#include "picturepath.h"

#include <QDir>
#include <QFileInfo>

QString PicturePath::bareName(const QString &storedName)
{
    QString name = storedName;
    if (name.startsWith(u'\\') || name.startsWith(u'/'))
        name.remove(0, 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(u'\\') || name.contains(u'/') || name.contains(QChar(0)))
        return QString();
    return name;
}

QString PicturePath::join(const QString &folder, const QString &storedName)
{
    QString name = storedName;
    if (name.startsWith(u'\\') || name.startsWith(u'/'))
        name.remove(0, 1);
    if (folder.isEmpty())
        return name;
    return QDir::toNativeSeparators(folder.endsWith(u'/') ? folder + name : folder + u'/' + name);
}

QString PicturePath::resolve(const QString &folder, const QString &storedName)
{
    const QString name = bareName(storedName);
    if (folder.isEmpty() || name.isEmpty())
        return QString();
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo(exact).isFile())
        return exact;

    QString match;
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0) {
            if (!match.isEmpty())
                return QString(); // several candidates: none is the one meant
            match = file;
        }
    }
    return match.isEmpty() ? QString() : dir.filePath(match);
}
