#pragma once

#include "faces/facestyle.h"
#include "faces/rollcut.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Document;
class Host;

// Faces drawn by the editor: the picture of the selected entry made from
// its name, or every missing picture at once. Pictures are written into
// the data folder, each told to the host as written; the table changes by
// one edit each time, and the files stay when it is undone.
class FaceCommands
{
public:
    FaceCommands(Document &document, Host &host);

    // The look the next face is made in: the last one used in this
    // session, else a bold Japanese Gothic, white on black. That font is
    // found on first use: listing the fonts is slow, and the main window
    // shows sooner without it.
    const FaceStyle &style() const;
    void rememberStyle(const FaceStyle &style)
    {
        m_style = style;
        m_familyChosen = true;
    }

    // Whether faces get a second line in Latin letters from their name's
    // reading (LatinReading) where it is known: asked in 幕画像の作成, and
    // kept for the next face and for making all missing faces at once.
    bool latin() const { return m_latin; }
    void setLatin(bool latin) { m_latin = latin; }

    // True when an entry is selected, not an end marker.
    bool canMakeFace() const;
    // How many entries are selected.
    int selectedCount() const;
    // Says so, and is false, when there is no data folder to put pictures in.
    bool checkDataFolder();
    // What the window offers for the selected entry: its name's text, and
    // the size most common among its section's pictures (else the last
    // size used).
    FaceText defaultText() const;
    QString selectedName() const;
    QSize defaultSize() const;

    // Draws the selected entry's face, writes it into the data folder named
    // after the face, asking before an existing file is replaced, and sets
    // the entry's picture to it. False when nothing was made (refused,
    // declined or failed, the user told why); the style is remembered.
    // With several entries selected, each face is drawn from its own name
    // (text is the first one's), one question asked for all the files there
    // already, the pictures set as one edit, and a summary told.
    bool makeFace(const FaceText &text, const FaceStyle &style);

    // Called before each face, with how many are done of how many, and
    // once more with all done unless stopped; false stops the run (what was
    // made stays, and is one step). Not called before the questions, nor
    // when there is nothing to make.
    using Progress = std::function<bool(int done, int total)>;
    // Makes a picture for every entry of both sections whose picture is
    // missing or the blank template, named after the face, and the template
    // itself when missing; the pictures of the entries change as one edit.
    // Ends with a notice of what was made and what was not, and why.
    void makeMissing(const Progress &progress);

    // True when storedName names the blank template and the data folder
    // has no file of that name (nor a named pipe or device in its place).
    bool isMissingTemplate(const QString &storedName) const;
    // Makes the blank template in the data folder as makeMissing does;
    // false, the user told why, when it could not.
    bool makeTemplate();

    // 幕の切り出し: the faces of a roll picture (read from picturePath) cut
    // as cuts say, written into the data folder as RollCut names them
    // (one question before files there are replaced), then one edit: the
    // selected entries take the faces in order, the faces left over added
    // behind them as new entries; with none selected (or the end marker),
    // every face is added at the section's end. New entries are named
    // 「NN幕」 by their face's number. Refused, the user told why, before
    // anything is written when the faces would not fit in the file's rows
    // or there is no data folder. False when nothing changed.
    bool cutRoll(const QImage &picture, const QString &picturePath, const RollCut::Cuts &cuts);

private:
    // The problem with drawing in style, in Japanese; empty when there is none.
    QString styleProblem(const FaceStyle &style) const;
    // The row of the first selected entry, -1 with none.
    int selectedRow() const;
    bool makeSelectedFaces(const FaceStyle &style);
    // What was made and what not, and why, for the notice at the end.
    static QString summary(int made, bool templateMade, const QStringList &notMade, bool stopped);

    Document &m_document;
    Host &m_host;
    mutable FaceStyle m_style;
    mutable bool m_familyChosen = false;
    bool m_latin = false;
};
