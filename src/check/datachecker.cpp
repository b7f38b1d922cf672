#include "check/datachecker.h"

#include "faces/faceplan.h"
#include "host/picturepath.h"
#include "host/picturereader.h"
#include "signdata/direction.h"
#include "signdata/madtfile.h"
#include "signdata/picturename.h"
#include "signdata/signtable.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QSize>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

// Where the row's items stand in the file, for naming their lines.
constexpr int imageField = 0;
constexpr int directionField = 2;
static_assert(signRowFields[imageField] == &SignRow::image && signRowFields[directionField] == &SignRow::direction);

// Positions are worked on in twips, in 16 bits.
constexpr qint64 minPixels = -(-qint64(std::numeric_limits<qint16>::min()) / SignTable::TwipsPerPixel);
constexpr qint64 maxPixels = std::numeric_limits<qint16>::max() / SignTable::TwipsPerPixel;

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

// A number written plainly, as the editor writes one: an optional minus sign
// and decimal digits. Anything else is read one way here and may be read
// another way by another program.
bool isPlainInteger(const QString &text)
{
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    if (text.size() == start)
        return false;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return false;
    }
    return true;
}

// The header items that hold numbers, and their names in messages.
const int numberItems[]
    = {SignTable::StartDestination, SignTable::StartType, SignTable::LastTypeIndex,    SignTable::LastDestinationIndex,
       SignTable::TypeSignX,        SignTable::TypeSignY, SignTable::DestinationSignX, SignTable::DestinationSignY};

QString itemName(int item)
{
    switch (item) {
    case SignTable::StartDestination: return QStringLiteral("最初に表示する行先の番号");
    case SignTable::StartType: return QStringLiteral("最初に表示する種別の番号");
    case SignTable::LastTypeIndex: return QStringLiteral("種別の最後の番号");
    case SignTable::LastDestinationIndex: return QStringLiteral("行先の最後の番号");
    case SignTable::TypeSignX: return QStringLiteral("種別幕の横位置");
    case SignTable::TypeSignY: return QStringLiteral("種別幕の縦位置");
    case SignTable::DestinationSignX: return QStringLiteral("行先幕の横位置");
    case SignTable::DestinationSignY: return QStringLiteral("行先幕の縦位置");
    default: return QString();
    }
}

class Checker
{
public:
    Checker(const SignTable &table, const MadtFile::Layout &layout, const QString &folder)
        : m_table(table),
          m_layout(layout),
          m_folder(folder)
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

    // Rows are counted in 64 bits; any row outside those read stands for
    // the end of what was read.
    int rowLine(qint64 row) const
    {
        return row >= 0 && row < m_layout.rowLines.size() ? m_layout.rowLines.at(row) : m_layout.endLine;
    }
    int fieldLine(int row, int field) const
    {
        const qint64 index = qint64(row) * signRowFieldCount + field;
        return index >= 0 && index < m_layout.fieldLines.size() ? m_layout.fieldLines.at(index) : rowLine(row);
    }
    int headerLine(int item) const { return m_layout.headerLines.value(item, 1); }

    bool split() const { return m_table.isSplitLayout(); }
    QString text(int item) const { return m_table.header(item); }
    qint64 n5() const { return m_table.lastTypeIndex(); }
    qint64 n6() const { return m_table.lastDestinationIndex(); }

    // False, with the problem reported, for an item that would not read back
    // as written.
    bool checkItem(int line, const QString &item)
    {
        const QString problem = MadtFile::readBackProblem(item);
        if (problem.isEmpty())
            return true;
        error(line, problem);
        return false;
    }

    // Pictures are judged by the rule the editor stores them by, which
    // covers what checkItem finds as well.
    void checkPicture(int line, const QString &storedName)
    {
        if (const QString problem = PictureName::problem(storedName); !problem.isEmpty()) {
            error(line, problem);
            return;
        }
        PicturePath::Match match;
        const QString path = PicturePath::resolve(m_folder, storedName, &match);
        if (match.notAFile) {
            error(line,
                  QStringLiteral("画像「%1」は画像ファイルではありません（名前付きパイプやデバイスなど）")
                      .arg(storedName));
            return;
        }
        if (path.isEmpty() && FacePlan::isTemplateName(storedName)) {
            // Every new entry names it: said once, where it is first named,
            // with the way to make it.
            if (!m_templateMissingReported)
                error(line,
                      QStringLiteral("白紙の画像「%1」がデータフォルダにありません"
                                     "（「画像のない幕をまとめて作成」か --make-faces で作れます）")
                          .arg(storedName));
            m_templateMissingReported = true;
            return;
        }
        if (path.isEmpty()) {
            error(line, QStringLiteral("画像「%1」がデータフォルダにありません").arg(storedName));
            return;
        }
        if (!match.exact()) {
            // Shown as the table would name it.
            QString onDisk = QDir(m_folder).relativeFilePath(path).replace(u'/', u'\\');
            if (storedName.startsWith(u'\\') || storedName.startsWith(u'/'))
                onDisk.prepend(u'\\');
            const QString help = !match.windowsForm ? QStringLiteral("大文字と小文字")
                : !match.ignoringCase               ? QStringLiteral("文字の形（〜と～など）")
                                      : QStringLiteral("大文字と小文字および文字の形（〜と～など）");
            error(line,
                  QStringLiteral("画像「%1」は%2の違いを無視したときだけ「%3」と一致します。"
                                 "区別するシステムでは見つかりません")
                      .arg(storedName, help, onDisk));
        }
        // Read through, as the display program reads it: a picture cut
        // short is found only at its end. Each file is read once.
        auto reason = m_unreadable.constFind(path);
        if (reason == m_unreadable.constEnd()) {
            QImage picture;
            QString why;
            PictureReader::read(path, &picture, &why);
            reason = m_unreadable.insert(path, why);
        }
        if (!reason->isEmpty()) {
            error(line, PictureReader::unreadable(storedName, *reason));
            m_unreadableNames.insert(storedName);
        }
    }

    // Messages quote the file's own text of a number: read leniently, it
    // may not be what the file says ("2z", or a count beyond the limit).
    void checkHeader()
    {
        bool readsBack[SignTable::HeaderItemCount];
        for (int i = 0; i < SignTable::HeaderItemCount; ++i)
            readsBack[i] = i == SignTable::Background || checkItem(headerLine(i), text(i));

        for (int item : numberItems) {
            m_isNumber[item] = isPlainInteger(text(item));
            if (!m_isNumber[item] && readsBack[item])
                error(headerLine(item), QStringLiteral("%1「%2」が数ではありません").arg(itemName(item), text(item)));
        }

        const int layoutLine = headerLine(SignTable::LayoutCode);
        const QString layout = text(SignTable::LayoutCode);
        if (layout != QLatin1String("0") && layout != QLatin1String("1") && layout != QLatin1String("2"))
            error(layoutLine, QStringLiteral("表示方式「%1」は0、1、2のどれでもありません").arg(layout));
        if (!split() && m_isNumber[SignTable::LastTypeIndex] && n5() != 0)
            error(headerLine(SignTable::LastTypeIndex),
                  QStringLiteral("単体表示なのに種別の最後の番号が%1です（0のはずです）")
                      .arg(text(SignTable::LastTypeIndex)));

        // The rows are laid out by the counts; a count that is no number,
        // negative or beyond any file leaves nothing to compare them with.
        m_countsUsable = !split() || countUsable(SignTable::LastTypeIndex);
        m_countsUsable = countUsable(SignTable::LastDestinationIndex) && m_countsUsable;

        if (m_countsUsable) {
            const struct
            {
                int item;
                Section section;
                int last;
            } starts[] = {
                {SignTable::StartDestination, Section::Destinations, SignTable::LastDestinationIndex},
                {SignTable::StartType, Section::Types, split() ? SignTable::LastTypeIndex : -1},
            };
            for (const auto &s : starts) {
                if (!m_isNumber[s.item])
                    continue;
                const qint64 start = m_table.headerNumber(s.item);
                const qint64 last = s.last < 0 ? 0 : m_table.headerNumber(s.last);
                if (start < 0 || start > last)
                    error(headerLine(s.item),
                          QStringLiteral("%1%2が%3の範囲（0〜%4）の外です")
                              .arg(itemName(s.item), text(s.item), sectionWord(s.section),
                                   s.last < 0 ? QStringLiteral("0") : text(s.last)));
            }
        }

        for (int item :
             {SignTable::TypeSignX, SignTable::TypeSignY, SignTable::DestinationSignX, SignTable::DestinationSignY}) {
            const qint64 pixels = m_table.headerNumber(item);
            if (m_isNumber[item] && (pixels < minPixels || pixels > maxPixels))
                error(headerLine(item),
                      QStringLiteral("%1 %2 ピクセルが範囲（%3〜%4）の外です")
                          .arg(itemName(item), text(item))
                          .arg(minPixels)
                          .arg(maxPixels));
        }

        const QString background = text(SignTable::Background);
        if (background != QLatin1String("0"))
            checkPicture(headerLine(SignTable::Background), background);
    }

    bool countUsable(int item)
    {
        if (!m_isNumber[item])
            return false;
        const qint64 count = m_table.headerNumber(item);
        if (count < 0) {
            error(headerLine(item), QStringLiteral("%1「%2」が負です").arg(itemName(item), text(item)));
            return false;
        }
        // Numbers are read up to a limit far beyond any file; one that
        // reaches it is not known exactly.
        if (count >= SignTable::NumberLimit) {
            error(headerLine(item),
                  QStringLiteral("%1「%2」が大きすぎます。データファイルに入るのは%3行までです")
                      .arg(itemName(item), text(item))
                      .arg(SignTable::MaxRows));
            return false;
        }
        return true;
    }

    void checkRows()
    {
        for (int r = 0; r < m_table.rowCount(); ++r) {
            const SignRow &row = m_table.row(r);
            for (int f = 0; f < signRowFieldCount; ++f) {
                if (f != imageField)
                    checkItem(fieldLine(r, f), row.*signRowFields[f]);
            }
            if (!Direction::codes().contains(row.direction))
                error(fieldLine(r, directionField),
                      QStringLiteral("方向「%1」は n、out、up、down、f のどれでもありません").arg(row.direction));
            checkPicture(fieldLine(r, imageField), row.image);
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
                error(rowLine(r),
                      QStringLiteral("%1の終わりの印（設定不可）が%2より前にあります").arg(sectionName, countName));
                return;
            }
        }
        if (markerRow >= 0 && markerRow < rows && !m_table.isMarkerRow(int(markerRow)))
            error(rowLine(markerRow),
                  QStringLiteral("%1の終わりの印（設定不可）がありません。%2から見てこの行のはずです")
                      .arg(sectionName, countName));
    }

    void checkSections()
    {
        if (m_countsUsable)
            checkCounts();
        // The reader stops where the counts end; what follows is not read,
        // and the editor writes it back unchanged after the rows. A note
        // there does no harm; rows there are faces the display program
        // never shows.
        if (m_layout.unreadLine > 0 && !m_rowsBeyondReported) {
            if (m_layout.unreadLooksLikeRow)
                error(m_layout.unreadLine,
                      QStringLiteral("最後の番号から数えた行のあとにも行があります。これらは読み込まれません"));
            else
                warning(m_layout.unreadLine,
                        QStringLiteral("最後の番号から数えた行のあとに行の形でないデータがあります。"
                                       "これは読み込まれませんが、保存するときにはそのまま残します"));
        }
    }

    // Only with counts that are plain numbers from 0 up to far below the
    // limit, so that every sum below is exact.
    void checkCounts()
    {
        const QString destinations = sectionWord(Section::Destinations);
        const QString types = sectionWord(Section::Types);
        const QString n6Name = QStringLiteral("行先の最後の番号（%1）").arg(text(SignTable::LastDestinationIndex));
        const SignTable::SectionRows destinationRows = m_table.sectionRows(Section::Destinations);
        if (split()) {
            const SignTable::SectionRows typeRows = m_table.sectionRows(Section::Types);
            checkMarker(typeRows.first, typeRows.marker, types,
                        QStringLiteral("種別の最後の番号（%1）").arg(text(SignTable::LastTypeIndex)));
            checkFaceSizes(Section::Types);
        }
        checkMarker(destinationRows.first, destinationRows.marker, destinations, n6Name);
        checkFaceSizes(Section::Destinations);

        const qint64 expected = m_table.describedRowCount();
        if (m_table.rowCount() < expected)
            error(m_layout.endLine,
                  QStringLiteral("行が足りません。最後の番号からは%1行のはずですが%2行です")
                      .arg(expected)
                      .arg(m_table.rowCount()));
        if (m_table.rowCount() > expected) {
            error(rowLine(expected), QStringLiteral("最後の番号から数えた行のあとにも行があります"));
            m_rowsBeyondReported = true;
        }
    }

    // The faces of one roll share one size; one that differs from the size
    // most common in its section, the one faces are made in, shows out of
    // line.
    void checkFaceSizes(Section section)
    {
        QList<FacePlan::FaceSize> faces = FacePlan::faceSizes(m_table, m_folder, section);
        // A picture that does not read has been told as such; the size its
        // header claims is no face's size.
        faces.removeIf(
            [this](const FacePlan::FaceSize &face) { return m_unreadableNames.contains(m_table.row(face.row).image); });
        const QSize common = FacePlan::mostCommon(faces);
        for (const FacePlan::FaceSize &face : faces) {
            if (face.size != common)
                warning(fieldLine(face.row, imageField),
                        QStringLiteral("画像「%1」の大きさ%2が、同じ区間でいちばん多い幕の大きさ%3と違います")
                            .arg(m_table.row(face.row).image, sizeText(face.size), sizeText(common)));
        }
    }

    const SignTable &m_table;
    const MadtFile::Layout &m_layout;
    const QString m_folder;
    QList<DataChecker::Problem> m_problems;
    bool m_isNumber[SignTable::HeaderItemCount] = {};
    bool m_countsUsable = false;
    bool m_rowsBeyondReported = false;
    bool m_templateMissingReported = false;
    QHash<QString, QString> m_unreadable; // by path: why it does not read, empty when it does
    QSet<QString> m_unreadableNames; // as the table names them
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
    case MadtFile::Failed: report.problems.append({layout.errorLine, false, error}); return report;
    case MadtFile::Read: break;
    }
    report.readable = true;
    report.problems = Checker(table, layout, QFileInfo(path).absolutePath()).run();
    return report;
}

int DataChecker::run(const QStringList &paths, QTextStream &out)
{
    const PictureReader::QuietLibraries quiet;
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
