#include "signdata/madtfile.h"

#include "signdata/cp932.h"
#include "signdata/fileerror.h"
#include "signdata/signtable.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// A file of another kind is refused on its first line, the same words
// wherever it is opened, checked or read for its pictures: an older sign
// data file by its tag (it begins with "ma"), anything else as what it is
// not.
MadtFile::ReadResult wrongVersion(QByteArrayView start, QString *error, MadtFile::Layout *layout)
{
    setError(error,
             start.startsWith("ma") ? QStringLiteral("このデータファイルはVER.1です。編集できません")
                                    : QStringLiteral("方向幕のデータファイルではありません"));
    if (layout)
        layout->errorLine = 1;
    return MadtFile::WrongVersion;
}

// The file as a stream of fields over its bytes: a field ends at a comma or
// at a line end (CR LF, LF or CR); lines carry no other meaning. CP932 never
// uses these bytes inside a character, so the bytes can be split before
// they are decoded, and only what is read is ever decoded.
class FieldStream
{
public:
    explicit FieldStream(QByteArrayView bytes) : m_bytes(bytes) { }

    // True when nothing but blanks, tabs and line ends remains and no field
    // is owed after a trailing comma.
    bool atEnd() const
    {
        if (m_afterComma)
            return false;
        for (qsizetype i = m_pos; i < m_bytes.size(); ++i) {
            const char b = m_bytes[i];
            if (b != '\r' && b != '\n' && b != ' ' && b != '\t')
                return false;
        }
        return true;
    }

    bool next(QByteArrayView *field)
    {
        if (m_pos == m_bytes.size() && !m_afterComma)
            return false;
        // The next comma, CR and LF are each searched once (memchr) and
        // remembered until passed.
        const qsizetype end = qMin(nextOf(',', m_comma), qMin(nextOf('\r', m_cr), nextOf('\n', m_lf)));
        *field = m_bytes.sliced(m_pos, end - m_pos);
        m_pos = end;
        m_afterComma = false;
        if (m_pos != m_bytes.size()) {
            const char b = m_bytes[m_pos++];
            if (b == ',')
                m_afterComma = true;
            else if (b == '\r' && m_pos != m_bytes.size() && m_bytes[m_pos] == '\n')
                ++m_pos;
        }
        return true;
    }

    // Where the next field begins: right after the separator that closed
    // the last field read.
    qsizetype position() const { return m_pos; }

    // The line (from 1) the next field begins on. Counting is incremental
    // and done only for callers that ask.
    int line() { return lineAt(m_pos); }

    // The line of the next byte that is not a blank or a line end.
    int lineOfNextData() { return lineAt(nextData()); }

    // The bytes from there to the end of that line.
    QByteArrayView nextDataLine() const
    {
        const qsizetype start = nextData();
        qsizetype end = start;
        while (end < m_bytes.size() && m_bytes[end] != '\r' && m_bytes[end] != '\n')
            ++end;
        return m_bytes.sliced(start, end - start);
    }

private:
    qsizetype nextData() const
    {
        qsizetype i = m_pos;
        while (i < m_bytes.size()
               && (m_bytes[i] == '\r' || m_bytes[i] == '\n' || m_bytes[i] == ' ' || m_bytes[i] == '\t'))
            ++i;
        return i;
    }

    int lineAt(qsizetype pos)
    {
        for (; m_countedTo < pos; ++m_countedTo) {
            const char b = m_bytes[m_countedTo];
            if (b == '\n' || (b == '\r' && (m_countedTo + 1 == m_bytes.size() || m_bytes[m_countedTo + 1] != '\n')))
                ++m_line;
        }
        return m_line;
    }

    qsizetype nextOf(char c, qsizetype &cached)
    {
        if (cached < m_pos) {
            cached = m_bytes.indexOf(c, m_pos);
            if (cached < 0)
                cached = m_bytes.size();
        }
        return cached;
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    qsizetype m_comma = -1;
    qsizetype m_cr = -1;
    qsizetype m_lf = -1;
    bool m_afterComma = false;
    qsizetype m_countedTo = 0;
    int m_line = 1;
};

// Old Windows editors end a text file with the byte 0x1A; the file ends
// there, as it does for the display program.
constexpr char endOfFileMark = 0x1A;

QByteArrayView readablePart(QByteArrayView data)
{
    const qsizetype mark = data.indexOf(endOfFileMark);
    return mark < 0 ? data : data.first(mark);
}

// The reader takes rows up to N5+N6+5, as the display program does,
// whatever the layout; the single layout describes only N6+3 of them (its
// entries, end marker and trailing marker).
qint64 rowLimit(const SignTable &table)
{
    return table.lastTypeIndex() + table.lastDestinationIndex() + 5;
}

// From this row on, a row that cannot be read (the file ends inside it, or
// it holds bytes that are not CP932) is a note at the end of the file, left
// unread like any other: past the rows the counts describe. Before it, such
// a row is a broken file.
qint64 firstNoteRow(const SignTable &table)
{
    return table.describedRowCount();
}

// True when these bytes, written after the rows of this table, read back as
// the file's tail. The reader goes on past the table's rows only below its
// row limit, and then only into something other than blanks and line ends:
// that must be a row that cannot be read, standing where notes may.
bool readsBackAsTail(const SignTable &table, QByteArrayView tail)
{
    const qint64 rows = table.rowCount();
    if (rows >= rowLimit(table))
        return true;
    FieldStream fields(readablePart(tail));
    if (fields.atEnd())
        return true;
    if (rows < firstNoteRow(table))
        return false; // a row more, or a row cut short that breaks the file
    Cp932::Decoder decoder;
    QString text;
    QByteArrayView field;
    for (int f = 0; f < signRowFieldCount; ++f) {
        if (!fields.next(&field) || !decoder.decode(field, &text))
            return true;
    }
    return false;
}

// Keeps the bytes of an item read from a file where the writer would put
// the item's text in other bytes (one of CP932's characters with two
// codes). Most items hold none of those and are not encoded here.
void keepSource(Cp932::Encoder &encoder, SourceBytes &source, int item, QByteArrayView bytes, const QString &text)
{
    if (!Cp932::mayHaveOtherCode(bytes))
        return;
    QByteArray written;
    if (!encoder.encode(text, &written) || written != bytes)
        source.keep(item, text, bytes.toByteArray());
}

bool hasSourceBytes(const SignTable &table)
{
    return !table.headerSource().isEmpty()
        || std::any_of(table.rows().begin(), table.rows().end(),
                       [](const SignRow &row) { return !row.source.isEmpty(); });
}

// The file's lines item by item, each item that still holds the text it was
// read as in the bytes it was read from, the others in the writer's form.
// Only for a table whose whole text encodes, so every item does.
QByteArray encodeKeepingSource(const SignTable &table)
{
    Cp932::Encoder encoder;
    QByteArray bytes;
    QByteArray encoded;
    const auto append = [&](const SourceBytes &source, int item, const QString &text, bool last) {
        if (const QByteArray *kept = source.bytesFor(item, text)) {
            bytes += *kept;
        } else {
            encoder.encode(text, &encoded);
            bytes += encoded;
        }
        bytes += last ? QByteArrayView("\r\n") : QByteArrayView(",");
    };
    for (int i = 0; i < SignTable::HeaderItemCount; ++i)
        append(table.headerSource(), i, table.header(i), i + 1 == SignTable::HeaderItemCount);
    for (const SignRow &row : table.rows()) {
        for (int f = 0; f < signRowFieldCount; ++f)
            append(row.source, f, row.*signRowFields[f], f + 1 == signRowFieldCount);
    }
    return bytes;
}

QString describeChar(const QString &one)
{
    return QStringLiteral("「%1」(U+%2)")
        .arg(one)
        .arg(QString::number(one.toUcs4().value(0), 16).toUpper(), 4, QLatin1Char('0'));
}

} // namespace

QString MadtFile::itemProblem(const QString &item)
{
    if (item.contains(u','))
        return QStringLiteral("コンマ(,)は使えません");
    if (item.contains(u'\r') || item.contains(u'\n'))
        return QStringLiteral("改行は使えません");
    if (item.contains(QChar(endOfFileMark)))
        return QStringLiteral("制御文字(U+001A)は使えません。ファイルの終わりの印になります");
    const QString bad = Cp932::firstUnencodable(item);
    if (!bad.isEmpty())
        return QStringLiteral("文字%1はデータファイルに保存できません").arg(describeChar(bad));
    return QString();
}

bool MadtFile::hasBlankEnds(const QString &text)
{
    const auto isBlank = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    return !text.isEmpty() && (isBlank(text.front()) || isBlank(text.back()));
}

QString MadtFile::readBackProblem(const QString &item, const QString &shown)
{
    if (item.contains(u'"'))
        return QStringLiteral("「%1」にダブルクォーテーション(\")があります。表示プログラムでは別の値として読まれます")
            .arg(shown);
    if (hasBlankEnds(item))
        return QStringLiteral("「%1」の前後に空白か制御文字があります。表示プログラムでは別の値として読まれます")
            .arg(shown);
    return QString();
}

bool MadtFile::isCurrentFormat(QByteArrayView start)
{
    FieldStream fields(readablePart(start));
    QByteArrayView first;
    return fields.next(&first) && first == "ma2";
}

MadtFile::ReadResult MadtFile::read(const QString &path, SignTable &table, QString *error, Layout *layout,
                                    QByteArray *tail)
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
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int cause = errno;
        setError(error,
                 QStringLiteral("ファイル「%1」を開けません（%2）")
                     .arg(path, FileError::reason(cause, FileError::Access::Read, file)));
        return Failed;
    }
    if (file.size() > MaxFileSize) {
        // Another kind of file is told apart by its first field alone,
        // whatever follows.
        const QByteArray start = file.read(64);
        if (!isCurrentFormat(start))
            return wrongVersion(start, error, layout);
        setError(error, QStringLiteral("ファイル「%1」は大きすぎます。データファイルではありません").arg(path));
        return Failed;
    }
    const qint64 size = file.size();
    if (size == 0)
        return readData(QByteArray(), table, error, layout, tail);
    // Mapping spares a copy and an allocation the size of the file.
    if (uchar *mapped = file.map(0, size)) {
        const ReadResult result = readData(QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size), table,
                                           error, layout, tail);
        file.unmap(mapped);
        return result;
    }
    errno = 0;
    const QByteArray data = file.read(size);
    if (file.error() != QFileDevice::NoError || data.size() != size) {
        const int cause = errno;
        setError(error,
                 QStringLiteral("ファイル「%1」を読めません（%2）")
                     .arg(path, FileError::reason(cause, FileError::Access::Read, file)));
        return Failed;
    }
    return readData(data, table, error, layout, tail);
}

MadtFile::ReadResult MadtFile::readData(const QByteArray &data, SignTable &table, QString *error, Layout *layout,
                                        QByteArray *tail)
{
    Layout ignored;
    if (!layout)
        layout = &ignored;
    *layout = Layout();
    // The first field decides the format before anything else can fail.
    const QByteArrayView start = QByteArrayView(data).first(qMin<qsizetype>(data.size(), 64));
    if (!data.isEmpty() && !isCurrentFormat(start))
        return wrongVersion(start, error, layout);
    if (data.size() > MaxFileSize) {
        setError(error, QStringLiteral("ファイルが大きすぎます。データファイルではありません"));
        return Failed;
    }

    const QByteArrayView bytes = readablePart(data);
    FieldStream fields(bytes);
    QByteArrayView field;
    if (!fields.next(&field)) {
        setError(error, QStringLiteral("ファイルが空です"));
        return Failed;
    }

    const QString truncated = QStringLiteral("ファイルが途中で終わっています。データが壊れています");
    // Replacement characters would be saved back over the real data.
    const QString undecodable = QStringLiteral("ファイルにShift_JIS(CP932)として読めない文字があります");
    Cp932::Decoder decoder;
    Cp932::Encoder encoder;
    QString text;

    // Lines are counted only for a caller that asks for them.
    const bool wantLines = layout != &ignored;
    auto fail = [&](const QString &message, int line) {
        setError(error, message);
        layout->errorLine = wantLines ? line : 0;
        return Failed;
    };

    SignTable result;
    result.appendHeader(QStringLiteral("ma2"));
    if (wantLines)
        layout->headerLines.append(1);
    SourceBytes headerSource;
    for (int i = 1; i < SignTable::HeaderItemCount; ++i) {
        const int line = wantLines ? fields.line() : 0;
        if (wantLines)
            layout->headerLines.append(line);
        if (!fields.next(&field))
            return fail(truncated, line);
        if (!decoder.decode(field, &text))
            return fail(undecodable, line);
        keepSource(encoder, headerSource, i, field, text);
        result.appendHeader(text);
    }
    result.setHeaderSource(headerSource);

    // The counts come from the file and may be anything; the loop below
    // ends with the data, so they bound nothing but the number of rows.
    const qint64 limit = rowLimit(result);
    const qint64 firstNote = firstNoteRow(result);
    // A row takes at least a byte per field (the separators).
    result.reserveRows(int(qBound<qint64>(0, limit, bytes.size() / signRowFieldCount + 1)));
    // Codes and picture names repeat from row to row; sharing the previous
    // row's text saves a decode and an allocation per repeat.
    QByteArrayView previous[signRowFieldCount];
    for (qint64 r = 0; r < limit; ++r) {
        if (fields.atEnd())
            break;
        // Where a note would begin, should this row turn out to be one.
        std::optional<FieldStream> noteStart;
        if (r >= firstNote)
            noteStart = fields;
        // The lines join the layout with the row, not with a note.
        const int rowLine = wantLines ? fields.line() : 0;
        int fieldLines[signRowFieldCount] = {};
        SignRow row;
        const QString *problem = nullptr;
        int problemLine = 0;
        for (int f = 0; f < signRowFieldCount && !problem; ++f) {
            QString &item = row.*signRowFields[f];
            problemLine = fieldLines[f] = wantLines ? fields.line() : 0;
            if (!fields.next(&field)) {
                problem = &truncated;
            } else if (r > 0 && field == previous[f]) {
                const SignRow &last = result.rows().constLast();
                item = last.*signRowFields[f];
                if (const QByteArray *kept = last.source.bytesFor(f, item))
                    row.source.keep(f, item, *kept);
            } else if (!decoder.decode(field, &item)) {
                problem = &undecodable;
            } else {
                keepSource(encoder, row.source, f, field, item);
            }
            previous[f] = field;
        }
        if (problem) {
            if (!noteStart)
                return fail(*problem, problemLine);
            fields = *noteStart;
            break;
        }
        result.appendRow(std::move(row));
        if (wantLines) {
            layout->rowLines.append(rowLine);
            for (int line : fieldLines)
                layout->fieldLines.append(line);
        }
    }
    if (wantLines) {
        layout->endLine = fields.line();
        if (!fields.atEnd()) {
            layout->unreadLine = fields.lineOfNextData();
            layout->unreadLooksLikeRow = fields.nextDataLine().count(',') >= signRowFieldCount - 1;
        }
    }
    table = result;
    // A copy: the data may be a file mapped only for the time of reading.
    if (tail)
        *tail = QByteArray(data.constData() + fields.position(), data.size() - fields.position());
    return Read;
}

QByteArray MadtFile::encode(const SignTable &table, const QByteArray &tail, QString *error)
{
    if (table.rowCount() > SignTable::MaxRows) {
        setError(error,
                 QStringLiteral("データが%1行あります。データファイルに保存できるのは%2行までです")
                     .arg(table.rowCount())
                     .arg(SignTable::MaxRows));
        return QByteArray();
    }
    // The tail is kept only as long as it stays unread; read as a row, or
    // as a row cut short, it would change or break the file.
    if (!readsBackAsTail(table, tail)) {
        setError(error,
                 QStringLiteral("ファイルの最後にあった読み込まれないデータが、いまの行のあとに置くと"
                                "行として読まれてしまいます。そのまま残して保存することはできません"));
        return QByteArray();
    }

    QString text;
    text.reserve(qsizetype(64) * (table.rowCount() + 1));
    const QString lineEnd = QStringLiteral("\r\n");
    for (int i = 0; i < SignTable::HeaderItemCount; ++i) {
        text += table.header(i);
        text += i + 1 < SignTable::HeaderItemCount ? QStringView(u",") : QStringView(lineEnd);
    }
    for (const SignRow &row : table.rows()) {
        for (int f = 0; f < signRowFieldCount; ++f) {
            text += row.*signRowFields[f];
            text += f + 1 < signRowFieldCount ? QStringView(u",") : QStringView(lineEnd);
        }
    }

    // An item holding a separator shows as one separator too many.
    const qsizetype lines = table.rowCount() + 1;
    const qsizetype commas = (SignTable::HeaderItemCount - 1) + qsizetype(signRowFieldCount - 1) * table.rowCount();
    const bool separatorsMatch = text.count(u',') == commas && text.count(u'\r') == lines && text.count(u'\n') == lines
        && !text.contains(QChar(endOfFileMark));
    QByteArray bytes;
    if (separatorsMatch && Cp932::encode(text, &bytes)) {
        if (hasSourceBytes(table))
            bytes = encodeKeepingSource(table);
        // A file the reader would refuse as too large is not written.
        if (bytes.size() + tail.size() > MaxFileSize) {
            setError(error,
                     QStringLiteral("保存すると%1バイトになります。データファイルは%2バイトまでです")
                         .arg(bytes.size() + tail.size())
                         .arg(MaxFileSize));
            return QByteArray();
        }
        bytes += tail;
        return bytes;
    }

    // Something cannot be written; find the first item to blame.
    for (int i = 0; i < SignTable::HeaderItemCount; ++i) {
        const QString problem = itemProblem(table.header(i));
        if (!problem.isEmpty()) {
            setError(error, QStringLiteral("設定の%1番目の項目：%2").arg(i + 1).arg(problem));
            return QByteArray();
        }
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        for (QString SignRow::*field : signRowFields) {
            const QString &item = table.row(r).*field;
            const QString problem = itemProblem(item);
            if (!problem.isEmpty()) {
                setError(error, QStringLiteral("%1行目「%2」：%3").arg(r).arg(item, problem));
                return QByteArray();
            }
        }
    }
    setError(error, QStringLiteral("データファイルに保存できない文字があります"));
    return QByteArray();
}

bool MadtFile::write(const QString &path, const SignTable &table, const QByteArray &tail, QString *error)
{
    if (QFileInfo(path).isDir()) {
        setError(error, QStringLiteral("「%1」はフォルダです。保存できません").arg(path));
        return false;
    }
    // The table is checked before the disk is touched.
    const QByteArray bytes = encode(table, tail, error);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    // A folder may let its files be written but refuse new ones (a shared
    // folder); the file is then rewritten in place. The content is complete
    // by now, and a failure while writing is still reported.
    file.setDirectWriteFallback(true);
    // Told with the errno of the call that failed, taken before anything
    // else can change it.
    const auto failed = [&](int cause) {
        return QStringLiteral("ファイル「%1」に保存できません（%2）")
            .arg(path, FileError::reason(cause, FileError::Access::Write, file));
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, failed(errno));
        return false;
    }
    // commit() alone does not notice a short write (a full disk), so the
    // bytes are pushed out and counted before the old file is replaced.
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        setError(error, failed(errno));
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        setError(error, failed(errno));
        return false;
    }
    return true;
}

bool MadtFile::readForCommand(const QString &path, SignTable &table, Layout &layout, QTextStream &out)
{
    QString error;
    if (read(path, table, &error, &layout) == Read)
        return true;
    out << path << ':';
    if (layout.errorLine > 0)
        out << layout.errorLine << ':';
    out << ' ' << error << '\n';
    out.flush();
    return false;
}
