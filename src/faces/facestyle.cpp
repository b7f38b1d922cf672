/*
 * Checks a face's size against the allowed range, reads a size typed as text, and derives the text
 * a face shows from its name.
 */
#include "faces/facestyle.h"

#include <QRegularExpression>

QString FaceStyle::sizeProblem(const QSize &size)
{
    // Both bounds are inclusive, so 8×8 and 4096×4096 pass and 4097×100 does not.
    if (size.width() >= MinSide && size.width() <= MaxSide && size.height() >= MinSide && size.height() <= MaxSide)
        return {};
    return QStringLiteral("幕画像の大きさ %1×%2 は作れません。幅も高さも %3 から %4 ピクセルまでです")
        .arg(size.width())
        .arg(size.height())
        .arg(MinSide)
        .arg(MaxSide);
}

QSize FaceStyle::parseSize(const QString &text)
{
    // At most nine digits a side, so toInt never overflows an int.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,9})\\s*[xX×]\\s*(\\d{1,9})\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {};
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

QString FaceText::fromName(const QString &name)
{
    // "01東京" shows "東京"; "1東京" is kept whole.
    if (name.size() >= 2 && name.at(0).isDigit() && name.at(1).isDigit())
        return name.mid(2);
    return name;
}

bool FaceText::isBlankName(const QString &text)
{
    // "空白" counts only when typed exactly; " 空白" with a blank does not.
    return text.trimmed().isEmpty() || text == QStringLiteral("空白");
}
