#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class QTextStream;

class SignTable;

// Reader and writer of sign data files (.madt): CP932 text, one header line
// of twelve comma-separated items, then one line per row, CR LF everywhere.
// Failures come back as a Japanese message for the window to show.
class MadtFile
{
public:
    enum ReadResult { Read, WrongVersion, Failed };

    // Larger files cannot be sign data files; they are refused unread.
    static constexpr qint64 MaxFileSize = qint64(16) * 1024 * 1024;

    // Where the parts of a file stand, by line (from 1, the header's), for
    // a checker that names them.
    struct Layout
    {
        int errorLine = 0; // where reading failed; 0 when unknown
        QList<int> headerLines; // the line each header item begins on
        QList<int> rowLines; // the line each row read begins on
        QList<int> fieldLines; // the line each item of those rows begins on, row by row
        int endLine = 0; // the line after the last row read
        int unreadLine = 0; // the first line of data left unread; 0 when none
        // The first line of that data holds a row's separators (three commas
        // or more): rows beyond the counts rather than a note at the end.
        bool unreadLooksLikeRow = false;
    };

    // Fills table and tail only on Read; on WrongVersion and Failed they are
    // untouched, and error tells why in Japanese. WrongVersion: the first
    // field is not "ma2" (an older sign data file, or no sign data file at
    // all), told on line 1.
    //
    // The tail is what follows the last row read, byte for byte: a note,
    // blank lines, an end-of-file mark (0x1A) and whatever lies behind it.
    // It begins right after the separator (line end or comma) that closes
    // the last field of the last row read, or of the header when no row is
    // read; a last row with nothing after it leaves it empty. Writing the
    // table with its tail gives back the file as it was, but for the line
    // ends of the header and the rows, which are always CR LF: each item
    // keeps the bytes it was read from (SourceBytes) as long as its text
    // stays as it was read.
    static ReadResult read(const QString &path, SignTable &table, QString *error, Layout *layout = nullptr,
                           QByteArray *tail = nullptr);

    // Reads the file for a command-line run: true when it is read; else
    // false with `path:line: reason` (the line when the reason has one)
    // written to out, as every command of the program tells an unreadable
    // data file.
    static bool readForCommand(const QString &path, SignTable &table, Layout &layout, QTextStream &out);
    static ReadResult readData(const QByteArray &data, SignTable &table, QString *error, Layout *layout = nullptr,
                               QByteArray *tail = nullptr);

    // Replaces the file atomically: on failure the old file stays as it was.
    static bool write(const QString &path, const SignTable &table, QString *error)
    {
        return write(path, table, QByteArray(), error);
    }
    static bool write(const QString &path, const SignTable &table, const QByteArray &tail, QString *error);

    // The file's bytes, the tail written unchanged after the rows, items
    // whose text was changed in the writer's form; or an
    // empty array and an error when the table and tail would not read back
    // the same. A tail read along with the table always does; another table
    // may end where the reader goes on, and take a tail that looks like a
    // row for one more row.
    static QByteArray encode(const SignTable &table, QString *error) { return encode(table, QByteArray(), error); }
    static QByteArray encode(const SignTable &table, const QByteArray &tail, QString *error);

    // Why a text cannot stand as one item of the file; empty when it can.
    // Characters with a Windows form (see Cp932::windowsForm) are written in
    // that form and are no problem.
    static QString itemProblem(const QString &item);

    // True when the text begins or ends with a blank or a control character
    // (any Unicode space, the ideographic one included): the display program
    // drops such characters around an item when it reads it.
    static bool hasBlankEnds(const QString &text);

    // Why the display program would read the item, quoted as shown, as
    // another value than the one written: a double quote, or blanks at its
    // ends. Empty when it reads the item as written.
    static QString readBackProblem(const QString &item, const QString &shown);
    static QString readBackProblem(const QString &item) { return readBackProblem(item, item); }

    // True when the first field of a file beginning with these bytes is
    // "ma2", the tag of the files this editor reads.
    static bool isCurrentFormat(QByteArrayView start);
};
