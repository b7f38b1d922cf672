#pragma once

#include <QString>

// What a face's name may be: the one rule the name field, dropped picture
// files and the checker share.
class FaceName
{
public:
    // True when the text begins or ends with a blank or a control character
    // (any Unicode space, the ideographic one included): the display program
    // drops such characters around an item when it reads it.
    static bool hasBlankEnds(const QString &text);

    // Why a name would not come back from the file or the display program
    // as entered, or would end its section; empty when it can be stored.
    static QString problem(const QString &name);
};
