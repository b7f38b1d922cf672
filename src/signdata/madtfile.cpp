#include "madtfile.h"

#include "signtable.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

const char codec[] = "windows-31j";

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// The file as a stream of fields: a field ends at a comma or at a line end
// (CR LF, LF or CR); lines carry no other meaning.
class FieldStream
{
public:
    explicit FieldStream(const QString &text) : m_text(text) {}

    // True when nothing but line ends remains and no field is owed after a
    // trailing comma.
    bool atEnd() const
    {
        if (m_afterComma)
            return false;
        for (qsizetype i = m_pos; i < m_text.size(); ++i) {
            if (m_text[i] != u'\r' && m_text[i] != u'\n')
                return false;
        }
        return true;
    }

    bool next(QString *field)
    {
        QStringView view;
        if (!next(&view))
            return false;
        *field = view.toString();
        return true;
    }

    bool next(QStringView *field)
    {
        if (m_pos == m_text.size() && !m_afterComma)
            return false;
        // The next comma, CR and LF are each searched once with Qt's
        // vectorised search and remembered until passed.
        const qsizetype end = qMin(nextOf(u',', m_comma), qMin(nextOf(u'\r', m_cr), nextOf(u'\n', m_lf)));
        *field = m_text.sliced(m_pos, end - m_pos);
        m_pos = end;
        m_afterComma = false;
        if (m_pos != m_text.size()) {
            const QChar c = m_text[m_pos++];
            if (c == u',')
                m_afterComma = true;
            else if (c == u'\r' && m_pos != m_text.size() && m_text[m_pos] == u'\n')
                ++m_pos;
        }
        return true;
    }

private:
    qsizetype nextOf(char16_t c, qsizetype &cached)
    {
        if (cached < m_pos) {
            cached = m_text.indexOf(QChar(c), m_pos);
            if (cached < 0)
                cached = m_text.size();
        }
        return cached;
    }

    const QStringView m_text;
    qsizetype m_pos = 0;
    qsizetype m_comma = -1;
    qsizetype m_cr = -1;
    qsizetype m_lf = -1;
    bool m_afterComma = false;
};

QString describeChar(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        QStringEncoder encoder(codec, QStringConverter::Flag::Stateless);
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, len);
        QByteArray bytes = encoder.encode(one);
        if (encoder.hasError())
            return QStringLiteral("「%1」(U+%2)")
                .arg(one)
                .arg(QString::number(one.toUcs4().value(0), 16).toUpper(), 4, QLatin1Char('0'));
        i += len - 1;
    }
    return QString();
}

} // namespace

QString MadtFile::itemProblem(const QString &item)
{
    if (item.contains(u','))
        return QStringLiteral("コンマ(,)は使えません");
    if (item.contains(u'\r') || item.contains(u'\n'))
        return QStringLiteral("改行は使えません");
    QStringEncoder encoder(codec, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(item);
    if (encoder.hasError())
        return QStringLiteral("文字%1はデータファイルに保存できません").arg(describeChar(item));
    return QString();
}

MadtFile::ReadResult MadtFile::read(const QString &path, SignTable &table, QString *error)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        setError(error, QStringLiteral("「%1」はフォルダです。データファイルを選んでください").arg(path));
        return Failed;
    }
    if (!info.exists()) {
        setError(error, QStringLiteral("ファイル「%1」が見つかりません").arg(path));
        return Failed;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("ファイル「%1」を開けません（%2）").arg(path, file.errorString()));
        return Failed;
    }
    if (file.size() > MaxFileSize) {
        setError(error, QStringLiteral("ファイル「%1」は大きすぎます。データファイルではありません").arg(path));
        return Failed;
    }
    const qint64 size = file.size();
    if (size == 0)
        return readData(QByteArray(), table, error);
    // Mapping spares a copy and an allocation the size of the file.
    if (uchar *mapped = file.map(0, size)) {
        const ReadResult result = readData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size), table, error);
        file.unmap(mapped);
        return result;
    }
    const QByteArray data = file.read(size);
    if (file.error() != QFileDevice::NoError || data.size() != size) {
        setError(error, QStringLiteral("ファイル「%1」を読めません（%2）").arg(path, file.errorString()));
        return Failed;
    }
    return readData(data, table, error);
}

MadtFile::ReadResult MadtFile::readData(const QByteArray &data, SignTable &table, QString *error)
{
    if (data.size() > MaxFileSize) {
        setError(error, QStringLiteral("ファイルが大きすぎます。データファイルではありません"));
        return Failed;
    }
    QStringDecoder decoder(codec, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(data);
    if (decoder.hasError()) {
        // Replacement characters would be saved back over the real data.
        setError(error, QStringLiteral("ファイルにShift_JIS(CP932)として読めない文字があります"));
        return Failed;
    }

    const QString truncated = QStringLiteral("ファイルが途中で終わっています。データが壊れています");
    FieldStream fields(text);
    QString field;
    if (!fields.next(&field)) {
        setError(error, QStringLiteral("ファイルが空です"));
        return Failed;
    }
    if (field != QLatin1String("ma2"))
        return WrongVersion;

    SignTable result;
    result.appendHeader(field);
    for (int i = 1; i < SignTable::HeaderItemCount; ++i) {
        if (!fields.next(&field)) {
            setError(error, truncated);
            return Failed;
        }
        result.appendHeader(field);
    }

    // The counts come from the file and may be anything; the loop below
    // ends with the data, so they bound nothing but the number of rows.
    const qint64 count = result.headerNumber(SignTable::LastTypeIndex)
        + result.headerNumber(SignTable::LastDestinationIndex) + 4;
    // A row takes at least four characters (three commas and a line end).
    result.reserveRows(int(qBound<qint64>(0, count + 1, text.size() / 4 + 1)));
    // Codes and picture names repeat from row to row; sharing the previous
    // row's text saves an allocation per repeat.
    const SignTable::Column columns[] = {SignTable::Image, SignTable::Name, SignTable::Direction,
                                         SignTable::Conversion};
    QStringView previous[4];
    for (qint64 r = 0; r <= count; ++r) {
        if (fields.atEnd())
            break;
        QString row[4];
        for (int c = 0; c < 4; ++c) {
            QStringView field;
            if (!fields.next(&field)) {
                setError(error, truncated);
                return Failed;
            }
            if (r > 0 && field == previous[c])
                row[c] = result.item(columns[c], int(r) - 1);
            else
                row[c] = field.toString();
            previous[c] = field;
        }
        result.appendRow(std::move(row[0]), std::move(row[1]), std::move(row[2]), std::move(row[3]));
    }
    table = result;
    return Read;
}

QByteArray MadtFile::encode(const SignTable &table, QString *error)
{
    if (table.rowCount() > SignTable::MaxRows) {
        setError(error, QStringLiteral("データが%1行あります。データファイルに保存できるのは%2行までです")
                            .arg(table.rowCount())
                            .arg(SignTable::MaxRows));
        return QByteArray();
    }

    const SignTable::Column columns[] = {SignTable::Image, SignTable::Name, SignTable::Direction,
                                         SignTable::Conversion};
    QString text;
    text.reserve(64 * (table.rowCount() + 1));
    const QString lineEnd = QStringLiteral("\r\n");
    for (int i = 0; i < SignTable::HeaderItemCount; ++i) {
        text += table.header(i);
        text += i + 1 < SignTable::HeaderItemCount ? QStringView(u",") : QStringView(lineEnd);
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < 4; ++c) {
            text += table.item(columns[c], r);
            text += c < 3 ? QStringView(u",") : QStringView(lineEnd);
        }
    }

    // An item holding a separator shows as one separator too many.
    const qsizetype lines = table.rowCount() + 1;
    const bool separatorsMatch = text.count(u',') == 11 + 3 * qsizetype(table.rowCount())
        && text.count(u'\r') == lines && text.count(u'\n') == lines;
    QStringEncoder encoder(codec, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (separatorsMatch && !encoder.hasError())
        return bytes;

    // Something cannot be written; find the first item to blame.
    for (int i = 0; i < SignTable::HeaderItemCount; ++i) {
        const QString problem = itemProblem(table.header(i));
        if (!problem.isEmpty()) {
            setError(error, QStringLiteral("設定の%1番目の項目：%2").arg(i + 1).arg(problem));
            return QByteArray();
        }
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        for (SignTable::Column c : columns) {
            const QString problem = itemProblem(table.item(c, r));
            if (!problem.isEmpty()) {
                setError(error, QStringLiteral("%1行目「%2」：%3").arg(r).arg(table.item(c, r), problem));
                return QByteArray();
            }
        }
    }
    setError(error, QStringLiteral("データファイルに保存できない文字があります"));
    return QByteArray();
}

bool MadtFile::write(const QString &path, const SignTable &table, QString *error)
{
    if (QFileInfo(path).isDir()) {
        setError(error, QStringLiteral("「%1」はフォルダです。保存できません").arg(path));
        return false;
    }
    // The table is checked before the disk is touched.
    const QByteArray bytes = encode(table, error);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    const QString failed = QStringLiteral("ファイル「%1」に保存できません（%2）");
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, failed.arg(path, file.errorString()));
        return false;
    }
    // commit() alone does not notice a short write (a full disk), so the
    // bytes are pushed out and counted before the old file is replaced.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        setError(error, failed.arg(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, failed.arg(path, file.errorString()));
        return false;
    }
    return true;
}
