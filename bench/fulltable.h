#pragma once

#include "signdata/signtable.h"

// A full sign: 40 type faces and 158 destination faces, 201 rows, with
// Japanese names and a picture each, as the benchmarks work on.
inline SignTable fullTable()
{
    SignTable table = SignTable::splitTemplate();
    table.clearRows();
    for (int r = 0; r < 40; ++r)
        table.appendRow(
            {QString("\\type%1.bmp").arg(r), QString("%1快速急行").arg(r % 100, 2, 10, QChar('0')), "up", "n"});
    table.appendRow({"\\shiro.BMP", "99設定不可", "n", "n"});
    for (int r = 0; r < 158; ++r)
        table.appendRow({QString("\\dest%1.bmp").arg(r), QString("%1髙島屋～①ｶﾅ行き").arg(r % 100, 2, 10, QChar('0')),
                         "down", "n"});
    table.appendRow({"\\shiro.BMP", "99設定不可", "n", "n"});
    table.appendRow({"\\shiro.BMP", "99設定不可", "n", "n"});
    table.setHeader(SignTable::LastTypeIndex, "39");
    table.setHeader(SignTable::LastDestinationIndex, "157");
    return table;
}
