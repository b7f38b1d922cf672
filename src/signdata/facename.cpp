#include "signdata/facename.h"

#include "signdata/madtfile.h"
#include "signdata/signtable.h"

QString FaceName::problem(const QString &name)
{
    if (name.contains(u'"'))
        return QStringLiteral("名前にダブルクォーテーション(\")は使えません");
    if (MadtFile::hasBlankEnds(name))
        return QStringLiteral("名前の最初と最後に空白や制御文字は使えません");
    // Faces copied as text are a line each, their items divided by tabs.
    if (name.contains(u'\t'))
        return QStringLiteral("名前にタブは使えません");
    // A marker's name among the entries would end the section there, and
    // the entry could never be renamed or deleted again.
    if (SignTable::isMarkerName(name))
        return QStringLiteral("「設定不可」だけの名前や、2文字のあとに「設定不可」が続く名前は、"
                              "区切りの印になるので使えません");
    const QString problem = MadtFile::itemProblem(name);
    return problem.isEmpty() ? QString() : QStringLiteral("名前に") + problem;
}
