#pragma once

class Document;
class Host;

// 幕の書き出し: the whole film of the section on view written as one tall
// PNG, the user choosing the file. A face without a picture is written as
// its grey box; the user is told how many. Changes nothing in the document.
class FilmExport
{
public:
    // False when cancelled or when it could not be written (the user is told).
    static bool run(Host &host, const Document &document);
};
