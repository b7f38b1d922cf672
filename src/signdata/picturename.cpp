/*
 * Judges picture names stored in the table by splitting them into folder and file parts, and
 * rejecting any that climb out of the data folder or name no file. problem runs its checks in a
 * fixed order: an empty name, the file's item rules, the read-back rules, control characters, then
 * the walk through parts. The first reason found is the one reported.
 */
#include "signdata/picturename.h"

#include "signdata/madtfile.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

} // namespace

QStringList PictureName::parts(const QString &storedName)
{
    // Names in the table begin with the Windows separator; a "/" is taken alike.
    const QString name = !storedName.isEmpty() && isSeparator(storedName.front()) ? storedName.mid(1) : storedName;
    // After one leading separator is dropped, a second one means a network or root path ("\\srv\x"
    // is left as "\srv\x"). A NUL is refused outright.
    if (name.contains(QChar(0)) || (!name.isEmpty() && isSeparator(name.front())))
        return {};
    static const QRegularExpression separator(QStringLiteral("[\\\\/]"));
    const QStringList list = name.split(separator);
    // An empty last part catches a trailing separator and also an empty name, whose split gives
    // one empty part.
    if (list.constLast().isEmpty() || list.constLast() == QLatin1String("."))
        return {};
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    QStringList kept;
    for (const QString &part : list) {
        // The drive pattern matches any part that begins with a letter and a colon, not only the
        // first part.
        if (part == QLatin1String("..") || drive.match(part).hasMatch())
            return {};
        if (!part.isEmpty() && part != QLatin1String("."))
            kept.append(part);
    }
    return kept;
}

QString PictureName::problem(const QString &storedName, const QString &shown)
{
    if (storedName.isEmpty())
        return QStringLiteral("画像が指定されていません");
    if (const QString reason = MadtFile::itemProblem(storedName); !reason.isEmpty())
        return QStringLiteral("画像「%1」の名前に%2").arg(shown, reason);
    if (const QString reason = MadtFile::readBackProblem(storedName, shown); !reason.isEmpty())
        return reason;
    // No file name holds one; the display program could never open it.
    const auto control = std::find_if(storedName.begin(), storedName.end(),
                                      [](QChar c) { return c.category() == QChar::Other_Control; });
    // The code point is padded to four hex digits, so U+1B shows as 001B.
    if (control != storedName.end())
        return QStringLiteral("画像「%1」の名前に制御文字(U+%2)は使えません")
            .arg(shown)
            .arg(QString::number(control->unicode(), 16).toUpper(), 4, QLatin1Char('0'));
    return staysInside(storedName) ? QString() : leadsOutside(shown);
}

QString PictureName::leadsOutside(const QString &shown)
{
    return QStringLiteral("画像「%1」はデータフォルダの外を指すか、ファイル名になっていません").arg(shown);
}

QString PictureName::plainForm(const QString &storedName)
{
    // For a name that leaves the folder, parts is empty and the result is a lone "\".
    return QStringLiteral("\\") + parts(storedName).join(u'\\');
}
