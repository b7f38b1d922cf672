#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

// Finds what will go wrong when a sign data file reaches the display
// program: counts that do not match the rows, numbers and codes out of
// range, pictures that are not in the data folder or do not read, items that
// would not read back as written. It reads with the editor's own reader and never changes a
// file.
class DataChecker
{
public:
    struct Problem
    {
        int line = 0; // the file's line, 1 for the header; 0 for the whole file
        bool warning = false;
        QString message;

        bool operator==(const Problem &other) const
        {
            return line == other.line && warning == other.warning && message == other.message;
        }
    };

    struct Report
    {
        bool readable = false; // false: the editor would not open the file
        QList<Problem> problems;

        bool hasErrors() const;
    };

    static Report check(const QString &path);

    // Each file's problems as "FILE:LINE: message" lines; the exit status:
    // 0 clean (warnings allowed), 1 a problem found, 2 a file not readable.
    // The picture libraries' own messages are kept from the terminal
    // (standard error) meanwhile, so that the report alone is seen there:
    // for the command line, not beside threads that write there.
    static int run(const QStringList &paths, QTextStream &out);
};
