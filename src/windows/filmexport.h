#pragma once

#include "signdata/signtable.h"

class Document;
class Host;

// 幕の書き出し: the whole film of a section written as one tall PNG, the
// user choosing the file. A face without a picture is written as its grey
// box; the user is told how many. Changes nothing in the document.
class FilmExport
{
public:
    // The section on view. False when cancelled or when it could not be
    // written (the user is told).
    static bool run(Host &host, const Document &document);
    static bool run(Host &host, const Document &document, Section section);
    // Where no section is on view (表示の確認 shows both signs): in a split
    // layout the user is asked which sign, the one on view offered first.
    static bool runAsking(Host &host, const Document &document);
};
