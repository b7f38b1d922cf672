#include "faces/facefonts.h"

#include <QFontDatabase>

QStringList FaceFonts::japaneseFamilies()
{
    QStringList families;
    for (const QString &family : QFontDatabase::families(QFontDatabase::Japanese)) {
        // Families for vertical writing, and the private ones some systems
        // list, are no choice for a face.
        if (!family.startsWith(u'@') && !family.startsWith(u'.') && !QFontDatabase::isPrivateFamily(family))
            families.append(family);
    }
    // A family made for Chinese or Korean that holds kana too draws kanji
    // in those countries' forms; where its Japanese sibling is installed,
    // only that one is offered.
    static const QStringList otherRegions{QStringLiteral(" SC"), QStringLiteral(" TC"), QStringLiteral(" HK"),
                                          QStringLiteral(" KR")};
    const QStringList all = families;
    families.removeIf([&all](const QString &family) {
        for (const QString &region : otherRegions) {
            if (family.endsWith(region) && all.contains(family.chopped(3) + QStringLiteral(" JP")))
                return true;
        }
        return false;
    });
    return families;
}

bool FaceFonts::isInstalled(const QString &family)
{
    return QFontDatabase::hasFamily(family);
}

QString FaceFonts::defaultFamily()
{
    const QString preferred = QString::fromLatin1(preferredFamily);
    const QStringList families = japaneseFamilies();
    if (families.contains(preferred))
        return preferred;
    for (const QString &family : families) {
        if (family.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive)
            || family.contains(QStringLiteral("ゴシック"))
            || family.contains(QStringLiteral("Sans"), Qt::CaseInsensitive))
            return family;
    }
    return families.value(0);
}
