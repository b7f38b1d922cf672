#pragma once

#include "signdata/signtable.h"

// A table with the given numbers of type and destination entries, named
// "t0", "t1", … and "d0", "d1", …; no type section when split is false.
inline SignTable makeTable(bool split, int types, int destinations)
{
    SignTable table = split ? SignTable::splitTemplate() : SignTable::singleTemplate();
    table.clearRows();
    const QString end = QStringLiteral("99設定不可");
    if (split) {
        for (int i = 0; i < types; ++i)
            table.appendRow({QString("\\t%1.bmp").arg(i), QString("t%1").arg(i), "n", "n"});
        table.appendRow({"\\shiro.BMP", end, "n", "n"});
    }
    for (int i = 0; i < destinations; ++i)
        table.appendRow({QString("\\d%1.bmp").arg(i), QString("d%1").arg(i), "n", "n"});
    table.appendRow({"\\shiro.BMP", end, "n", "n"});
    table.appendRow({"\\shiro.BMP", end, "n", "n"});
    table.setHeader(SignTable::LastTypeIndex, QString::number(split ? types - 1 : 0));
    table.setHeader(SignTable::LastDestinationIndex, QString::number(destinations - 1));
    return table;
}
