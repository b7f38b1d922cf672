#pragma once

#include "controls/zoom.h"
#include "preview/rollfilm.h"
#include "preview/rollmotion.h"
#include "preview/rollorder.h"
#include "preview/shownfaces.h"
#include "preview/shownpictures.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class Document;
class Host;
class QComboBox;
class QLabel;
class QPushButton;
class ZoomArea;

// 表示の確認: the sign as the display program shows it, the background with
// the type sign (split layouts) and the destination sign at their places,
// each on its current face, turned with the keys or buttons, rolling from
// face to face on a roll sign. A window of its own beside the main window,
// closed by Esc; it follows the document (an edit, an undo, another file)
// and never changes it. Which face each sign shows is ShownFaces'. The
// pictures are held in the host's picture store while the window is open:
// every face of both signs from the moment it opens, at the size it is
// shown (held again when shown larger), so that turning finds them read; a
// face not read yet shows as its box until it is.
class PreviewWindow : public QWidget
{
    Q_OBJECT

public:
    PreviewWindow(Host &host, Document &document, QWidget *parent = nullptr);

    static constexpr int openingWidth = 800;
    static constexpr int openingHeight = 560;

    void setZoom(Zoom::Choice zoom);
    // The screen pixels to a picture pixel now.
    double zoomFactor() const;

    // The face a sign is on (or rolls to), by its index on the film; -1
    // when it has none to stop at.
    int currentFace(Section section) const;
    // Where its film stands now (2.5: halfway from face 2 to face 3).
    double filmPlace(Section section) const;
    bool isRolling() const;
    // 「行先 3/25 03品川 上り」.
    QString faceText(Section section) const;
    const RollOrder &order(Section section) const;

    // Turns a sign by step stops (negative: back), to its first or last
    // stop, or to a face.
    void turn(Section section, int step);
    void turnToEnd(Section section, bool last);
    void turnTo(Section section, int face);
    // Turns the sign of the list on view to the face of a table row, as a
    // click on it in the main window's list does.
    void showRow(int row);

    // The picture read for a stored name, if it was.
    const RollFilm::FacePicture *picture(const QString &storedName) const;
    // How many pictures held are being read.
    int picturesReading() const;

    // Where a sign stands in the picture area's viewport now.
    QRect signOnScreen(Section section) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The controls and the film of a sign; its face is m_faces'.
    struct Sign
    {
        Section section = Section::Destinations;
        RollMotion motion;
        QLabel *label = nullptr;
        QPushButton *up = nullptr;
        QPushButton *down = nullptr;
        int layer = -1; // of the picture area
    };
    Sign &sign(Section section) { return m_signs[section == Section::Types ? 0 : 1]; }
    const Sign &sign(Section section) const { return m_signs[section == Section::Types ? 0 : 1]; }

    bool keyPressed(QKeyEvent *event);
    // The document as it is now; start puts both signs on their start faces.
    void follow(bool start);
    // The signs whose face changed without a turn stand on it at once.
    void jumped(const QList<Section> &sections);
    void followSelection();
    void showFaceText();
    bool rollsAsRoll() const;
    // A sign turned to its new face: it rolls there, the faces next to it held.
    void turned(Section section);
    int msPerFace() const;
    void tick();
    void layoutChanged();

    // The sign's box on the layout, in picture pixels.
    QRect signBox(const Sign &sign) const;
    // Draws a sign on its layer of the picture area.
    void paintSign(Sign &sign, QPainter &painter, const QRect &screen, double scale);
    void showBackground();
    void paintFace(QPainter &painter, const QRect &box, const RollOrder::Face &face, bool smooth, bool read);
    static constexpr double maxReadFacesPerSecond = 10;
    // Holds a picture unless it is held, or (sharper) held again at the
    // size it is shown when that is larger than it was held at.
    void request(const QString &storedName, bool sharper = false);
    // Every face of both signs, nearest to the faces shown first; once the
    // background is read, which sets the scale 全体 shows them at.
    void readAllFaces();
    // The scale a picture is read at: the background whole, a face at the
    // size it is shown.
    double readingScale(const QString &storedName) const;
    QString backgroundName() const;
    // What is shown of a stored name now: its picture, Loading while not
    // held or read, Missing without a data folder.
    const RollFilm::FacePicture &shownPicture(const QString &storedName) const;
    bool isReading(const QString &storedName) const;
    // A picture held arrived: the layout and the faces are drawn anew.
    void pictureArrived();
    void forgetPictures();

    Host &m_host;
    Document &m_document;
    std::array<Sign, 2> m_signs;
    ShownFaces m_faces;
    bool m_restartWhenShown = false; // another document came while closed

    ShownPictures m_pictures;
    QString m_pictureFolder;

    QElapsedTimer m_clock;
    QTimer m_frameTimer;

    QComboBox *m_zoomBox = nullptr;
    QComboBox *m_filterBox = nullptr;
    QComboBox *m_speedBox = nullptr;
    QPushButton *m_exportButton = nullptr;
    ZoomArea *m_area = nullptr;
    qint64 m_backgroundShown = 0; // the cache key of the picture the area's background is made of
};
