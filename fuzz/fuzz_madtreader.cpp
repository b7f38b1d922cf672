#include "signdata/madtfile.h"
#include "signdata/signtable.h"

#include <cstdint>
#include <cstdlib>

// Arbitrary bytes into the reader; whatever it accepts must write back and
// read again to the same table, since the editor saves what it opened.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SignTable table = SignTable::startupTable();
    const SignTable before = table;
    QString error;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const MadtFile::ReadResult result = MadtFile::readData(bytes, table, &error);
    if (result != MadtFile::Read) {
        if (table != before)
            std::abort();
        return 0;
    }
    const QByteArray written = MadtFile::encode(table, &error);
    if (written.isEmpty())
        return 0; // more rows than a file may carry
    SignTable again;
    if (MadtFile::readData(written, again, &error) != MadtFile::Read)
        std::abort();
    if (again != table)
        std::abort();
    return 0;
}
