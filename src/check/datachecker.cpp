#include "check/datachecker.h"

#include "signdata/madtfile.h"
#include "host/picturepath.h"
#include "signdata/signtable.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSize>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

const QStringList directionCodes{"n", "out", "up", "down", "f"};

// Positions are worked on in twips, fifteen to a pixel, in 16 bits.
constexpr qint64 twipsPerPixel = 15;
constexpr qint64 minPixels = -(-qint64(std::numeric_limits<qint16>::min()) / twipsPerPixel);
constexpr qint64 maxPixels = std::numeric_limits<qint16>::max() / twipsPerPixel;

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

class Checker
{
public:
    Checker(const SignTable &table, const MadtFile::Layout &layout, const QString &folder)
        : m_table(table), m_layout(layout), m_folder(folder)
    {
    }

    QList<DataChecker::Problem> run()
    {
        checkHeader();
        checkRows();
        checkSections();
        std::stable_sort(m_problems.begin(), m_problems.end(),
                         [](const DataChecker::Problem &a, const DataChecker::Problem &b) { return a.line < b.line; });
        return m_problems;
    }

private:
    void error(int line, const QString &message) { m_problems.append({line, false, message}); }
    void warning(int line, const QString &message) { m_problems.append({line, true, message}); }

    int rowLine(int row) const
    {
        return row < m_layout.rowLines.size() ? m_layout.rowLines.at(row) : m_layout.endLine;
    }

    bool split() const { return m_table.isSplitLayout(); }
    qint64 n5() const { return m_table.headerNumber(SignTable::LastTypeIndex); }
    qint64 n6() const { return m_table.headerNumber(SignTable::LastDestinationIndex); }
    qint64 expectedRows() const { return split() ? n5() + n6() + 5 : n6() + 3; }

    void checkItem(int line, const QString &item)
    {
        if (item.contains(u'"'))
            error(line, QStringLiteral("「%1」にダブルクォーテーション(\")があります。表示プログラムでは別の値として読まれます").arg(item));
        else if (!item.isEmpty() && (item.front().isSpace() || item.back().isSpace()))
            error(line, QStringLiteral("「%1」の前後に空白があります。表示プログラムでは別の値として読まれます").arg(item));
    }

    void checkPicture(int line, const QString &storedName)
    {
        if (!PicturePath::staysInside(storedName)) {
            error(line, QStringLiteral("画像「%1」はデータフォルダの外を指すか、ファイル名になっていません").arg(storedName));
            return;
        }
        bool exact = true;
        const QString path = PicturePath::resolve(m_folder, storedName, &exact);
        if (path.isEmpty()) {
            error(line, QStringLiteral("画像「%1」がデータフォルダにありません").arg(storedName));
            return;
        }
        if (!exact) {
            const QString onDisk = QDir(m_folder).relativeFilePath(path);
            error(line, QStringLiteral("画像「%1」は大文字と小文字などの違いを無視したときだけ「%2」と一致します。"
                                       "区別するシステムでは見つかりません")
                            .arg(storedName, onDisk));
        }
    }

    void checkHeader()
    {
        for (int i = 0; i < SignTable::HeaderItemCount; ++i)
            checkItem(1, m_table.header(i));

        const QString layout = m_table.header(SignTable::LayoutCode);
        if (layout != QLatin1String("0") && layout != QLatin1String("1") && layout != QLatin1String("2"))
            error(1, QStringLiteral("表示方式「%1」は0、1、2のどれでもありません").arg(layout));
        if (!split() && n5() != 0)
            error(1, QStringLiteral("単体表示なのに種別の最後の番号が%1です（0のはずです）").arg(n5()));

        const qint64 startDestination = m_table.headerNumber(SignTable::StartDestination);
        if (startDestination < 0 || startDestination > n6())
            error(1, QStringLiteral("最初に表示する行先の番号%1が行先の範囲（0〜%2）の外です").arg(startDestination).arg(n6()));
        const qint64 lastType = split() ? n5() : 0;
        const qint64 startType = m_table.headerNumber(SignTable::StartType);
        if (startType < 0 || startType > lastType)
            error(1, QStringLiteral("最初に表示する種別の番号%1が種別の範囲（0〜%2）の外です").arg(startType).arg(lastType));

        const struct { int item; const char *name; } positions[] = {
            {SignTable::TypeSignX, "種別幕の横位置"},
            {SignTable::TypeSignY, "種別幕の縦位置"},
            {SignTable::DestinationSignX, "行先幕の横位置"},
            {SignTable::DestinationSignY, "行先幕の縦位置"},
        };
        for (const auto &p : positions) {
            const qint64 pixels = m_table.headerNumber(p.item);
            if (pixels < minPixels || pixels > maxPixels)
                error(1, QStringLiteral("%1 %2 ピクセルが範囲（%3〜%4）の外です")
                             .arg(QString::fromUtf8(p.name))
                             .arg(pixels)
                             .arg(minPixels)
                             .arg(maxPixels));
        }

        const QString background = m_table.header(SignTable::Background);
        if (background != QLatin1String("0"))
            checkPicture(1, background);
    }

    void checkRows()
    {
        for (int r = 0; r < m_table.rowCount(); ++r) {
            const int line = rowLine(r);
            checkItem(line, m_table.row(r).image);
            checkItem(line, m_table.row(r).name);
            checkItem(line, m_table.row(r).direction);
            checkItem(line, m_table.row(r).conversion);
            const QString direction = m_table.row(r).direction;
            if (!directionCodes.contains(direction))
                error(line, QStringLiteral("方向「%1」は n、out、up、down、f のどれでもありません").arg(direction));
            checkPicture(line, m_table.row(r).image);
        }
        if (m_table.rowCount() > SignTable::MaxRows)
            error(rowLine(SignTable::MaxRows),
                  QStringLiteral("行が%1行あります。データファイルに入るのは%2行までです")
                      .arg(m_table.rowCount())
                      .arg(SignTable::MaxRows));
    }

    // The end marker of a section must stand where the counts put it, and
    // no marker may stand among the section's entries.
    void checkMarker(qint64 first, qint64 markerRow, const QString &sectionName, const QString &countName)
    {
        const qint64 rows = m_table.rowCount();
        for (qint64 r = qMax<qint64>(0, first); r < qMin(markerRow, rows); ++r) {
            if (m_table.isMarkerRow(int(r))) {
                error(rowLine(int(r)), QStringLiteral("%1の終わりの印（設定不可）が%2より前にあります")
                                           .arg(sectionName, countName));
                return;
            }
        }
        if (markerRow >= 0 && markerRow < rows && !m_table.isMarkerRow(int(markerRow)))
            error(rowLine(int(markerRow)), QStringLiteral("%1の終わりの印（設定不可）がありません。%2から見てこの行のはずです")
                                               .arg(sectionName, countName));
    }

    void checkSections()
    {
        const QString destinations = QStringLiteral("行先");
        const QString types = QStringLiteral("種別");
        const QString n6Name = QStringLiteral("行先の最後の番号（%1）").arg(n6());
        QList<std::pair<qint64, qint64>> sections; // entry rows first … last
        if (split()) {
            checkMarker(0, n5() + 1, types, QStringLiteral("種別の最後の番号（%1）").arg(n5()));
            checkMarker(n5() + 2, n5() + n6() + 3, destinations, n6Name);
            sections = {{0, n5()}, {n5() + 2, n5() + n6() + 2}};
        } else {
            checkMarker(0, n6() + 1, destinations, n6Name);
            sections = {{0, n6()}};
        }

        const qint64 expected = expectedRows();
        if (m_table.rowCount() < expected)
            error(m_layout.endLine, QStringLiteral("行が足りません。最後の番号からは%1行のはずですが%2行です")
                                        .arg(expected)
                                        .arg(m_table.rowCount()));
        if (m_table.rowCount() > expected)
            error(rowLine(int(expected)), QStringLiteral("最後の番号から数えた行のあとにも行があります"));
        else if (m_layout.unreadLine > 0)
            error(m_layout.unreadLine,
                  QStringLiteral("最後の番号から数えた行のあとにも行があります。これらは読み込まれません"));

        for (const auto &[first, last] : sections)
            checkFaceSizes(first, last);
    }

    // The faces of one roll share one size; one that differs from most of
    // its section shows out of line.
    void checkFaceSizes(qint64 first, qint64 last)
    {
        struct Face { int row; QSize size; };
        QList<Face> faces;
        for (qint64 r = qMax<qint64>(0, first); r <= last && r < m_table.rowCount(); ++r) {
            if (m_table.isMarkerRow(int(r)))
                continue;
            const QString path = PicturePath::resolve(m_folder, m_table.row(int(r)).image);
            const QSize size = path.isEmpty() ? QSize() : QImageReader(path).size();
            if (size.isValid())
                faces.append({int(r), size});
        }
        QList<std::pair<QSize, int>> counts;
        for (const Face &face : faces) {
            auto it = std::find_if(counts.begin(), counts.end(), [&](const auto &c) { return c.first == face.size; });
            if (it == counts.end())
                counts.append({face.size, 1});
            else
                ++it->second;
        }
        if (counts.size() < 2)
            return;
        std::stable_sort(counts.begin(), counts.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
        if (counts.at(0).second == counts.at(1).second)
            return; // no size that most faces share
        const QSize common = counts.at(0).first;
        for (const Face &face : faces) {
            if (face.size != common)
                warning(rowLine(face.row), QStringLiteral("画像「%1」の大きさ%2が、同じ区間の多くの幕の大きさ%3と違います")
                                               .arg(m_table.row(face.row).image, sizeText(face.size),
                                                    sizeText(common)));
        }
    }

    const SignTable &m_table;
    const MadtFile::Layout &m_layout;
    const QString m_folder;
    QList<DataChecker::Problem> m_problems;
};

} // namespace

bool DataChecker::Report::hasErrors() const
{
    return std::any_of(problems.begin(), problems.end(), [](const Problem &p) { return !p.warning; });
}

DataChecker::Report DataChecker::check(const QString &path)
{
    Report report;
    SignTable table;
    QString error;
    MadtFile::Layout layout;
    switch (MadtFile::read(path, table, &error, &layout)) {
    case MadtFile::WrongVersion:
        report.problems.append({1, false, QStringLiteral("このデータファイルはVER.1です。編集できません")});
        return report;
    case MadtFile::Failed:
        report.problems.append({layout.errorLine, false, error});
        return report;
    case MadtFile::Read:
        break;
    }
    report.readable = true;
    report.problems = Checker(table, layout, QFileInfo(path).absolutePath()).run();
    return report;
}

int DataChecker::run(const QStringList &paths, QTextStream &out)
{
    int status = 0;
    for (const QString &path : paths) {
        const Report report = check(path);
        for (const Problem &p : report.problems) {
            out << path << ':';
            if (p.line > 0)
                out << p.line << ':';
            out << ' ' << (p.warning ? QStringLiteral("警告: ") : QString()) << p.message << '\n';
        }
        if (!report.readable)
            status = 2;
        else if (report.hasErrors() && status == 0)
            status = 1;
    }
    out.flush();
    return status;
}
