#include "picturepath.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Names in the table begin with the Windows separator; a "/" is taken alike.
QString withoutLeadingSeparator(const QString &storedName)
{
    return storedName.startsWith(u'\\') || storedName.startsWith(u'/') ? storedName.mid(1) : storedName;
}

// The bare file name inside a stored name, or empty text when the stored
// name is not one plain file name.
QString bareName(const QString &storedName)
{
    const QString name = withoutLeadingSeparator(storedName);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(u'\\') || name.contains(u'/') || name.contains(QChar(0)))
        return QString();
    return name;
}

} // namespace

QString PicturePath::join(const QString &folder, const QString &storedName)
{
    const QString name = withoutLeadingSeparator(storedName);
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
