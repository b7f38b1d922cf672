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

} // namespace

// Arbitrary bytes into the reader; whatever it accepts must write back and
// read again to the same table and the same tail, since the editor saves
// what it opened with all that followed its rows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SignTable table = SignTable::startupTable();
    const SignTable before = table;
    QByteArray tail = "untouched";
    QString error;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const MadtFile::ReadResult result = MadtFile::readData(bytes, table, &error, nullptr, &tail);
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
