#include "signdata/madtfile.h"
#include "signdata/signtable.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The table written with this tail: nothing when the writer refuses, or
// else a file that reads back as the same table and the same tail.
bool writtenWithTail(const SignTable &table, const QByteArray &tail)
{
    QString error;
    const QByteArray written = MadtFile::encode(table, tail, &error);
    if (written.isEmpty())
        return false;
    SignTable again;
    QByteArray againTail;
    if (MadtFile::readData(written, again, &error, nullptr, &againTail) != MadtFile::Read || again != table
        || againTail != tail)
        std::abort();
    return true;
}

// True when the bytes before the tail stand as the writer lays them out:
// line ends all CR LF, the header on line 1 and each row on a line of its
// own, closed by its line end.
bool laidOutAsWritten(const QByteArray &bytes, const QByteArray &tail, const MadtFile::Layout &layout, int rows)
{
    const QByteArrayView read = QByteArrayView(bytes).first(bytes.size() - tail.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        const bool lone = (read[i] == '\r' && (i + 1 == read.size() || read[i + 1] != '\n'))
            || (read[i] == '\n' && (i == 0 || read[i - 1] != '\r'));
        if (lone)
            return false;
    }
    for (int line : layout.headerLines) {
        if (line != 1)
            return false;
    }
    for (qsizetype i = 0; i < layout.fieldLines.size(); ++i) {
        if (layout.fieldLines.at(i) != i / signRowFieldCount + 2)
            return false;
    }
    return layout.endLine == rows + 2;
}

} // namespace

// Arbitrary bytes into the reader; whatever it accepts must write back and
// read again to the same table, the same tail and the same bytes, since the
// editor saves what it opened with all that followed its rows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SignTable table = SignTable::startupTable();
    const SignTable before = table;
    QByteArray tail = "untouched";
    QString error;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    MadtFile::Layout layout;
    const MadtFile::ReadResult result = MadtFile::readData(bytes, table, &error, &layout, &tail);
    if (result != MadtFile::Read) {
        if (table != before || tail != "untouched")
            std::abort();
        return 0;
    }
    if (!bytes.endsWith(tail))
        std::abort();
    if (!writtenWithTail(table, tail)) {
        if (table.rowCount() <= SignTable::MaxRows)
            std::abort(); // a tail read along with its table is always kept
        return 0; // more rows than a file may carry
    }

    // Items keep the bytes they were read from: written, read and written
    // again, the file stays the same; and a file laid out as the writer
    // lays one out comes back byte for byte.
    const QByteArray written = MadtFile::encode(table, tail, &error);
    SignTable again;
    QByteArray againTail;
    if (MadtFile::readData(written, again, &error, nullptr, &againTail) != MadtFile::Read
        || MadtFile::encode(again, againTail, &error) != written)
        std::abort();
    if (laidOutAsWritten(bytes, tail, layout, table.rowCount()) && written != bytes)
        std::abort();

    // Another tail, one the table did not come with: the writer refuses it
    // exactly when it would not stay unread behind these rows.
    const QByteArray other = bytes.sliced(bytes.size() / 2);
    if (!writtenWithTail(table, other)) {
        const QByteArray plain = MadtFile::encode(table, &error);
        SignTable again;
        QByteArray againTail;
        if (MadtFile::readData(plain + other, again, &error, nullptr, &againTail) == MadtFile::Read && again == table
            && againTail == other)
            std::abort();
    }
    return 0;
}
