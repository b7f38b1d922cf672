#pragma once

#include <QString>

// What a face's name may be: the one rule the name field, dropped picture
// files and the checker share.
class FaceName
{
public:
    // Why a name would not come back from the file or the display program
    // as entered, or would end its section; empty when it can be stored.
    static QString problem(const QString &name);
};
