#pragma once

#include "controls/zoom.h"
#include "preview/rollfilm.h"
#include "preview/rollmotion.h"
#include "preview/rollorder.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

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
// and never changes it. Pictures are read through the host on worker
// threads, each once, and kept while the window is open: every face of
// both signs from the moment it opens, at the size it is shown (read again
// when shown larger), so that turning finds them read; a face not read yet
// shows as its box until it is.
class PreviewWindow : public QWidget
{
    Q_OBJECT

public:
    PreviewWindow(Host &host, Document &document, QWidget *parent = nullptr);
    ~PreviewWindow() override;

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
    // How many pictures are being read.
    int picturesReading() const { return int(m_reading.size()); }

    // Where a sign stands in the picture area's viewport now.
    QRect signOnScreen(Section section) const;

    // Where the window opens, its frame of size beside the main window's
    // frame on the screen's available area: to its right, else its left,
    // where it fits whole; else wherever it hides least of kept (the main
    // window's menus, list and buttons).
    static QRect placeBeside(const QRect &screen, const QRect &mainWindow, const QList<QRect> &kept, const QSize &size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Sign
    {
        Section section = Section::Destinations;
        RollOrder order;
        RollMotion motion;
        int target = -1;
        QLabel *label = nullptr;
        QPushButton *up = nullptr;
        QPushButton *down = nullptr;
        int layer = -1; // of the picture area
    };
    Sign &sign(Section section) { return m_signs[section == Section::Types ? 0 : 1]; }
    const Sign &sign(Section section) const { return m_signs[section == Section::Types ? 0 : 1]; }

    bool keyPressed(QKeyEvent *event);
    // The document as it is now; restart puts both signs on their start faces.
    // A face gone or passed over by a new filter (refilter) gives way to
    // the nearest face turning stops at.
    void follow(bool restart, bool refilter = false);
    void followSelection();
    void showFaceText();
    bool rollsAsRoll() const;
    void moveTo(Sign &sign, int face);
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
    // Starts reading a picture unless it is being read, or read already
    // (unless sharper: it is shown larger than it was read).
    void request(const QString &storedName, bool sharper = false);
    // Every face of both signs, nearest to the faces shown first; once the
    // background is read, which sets the scale 全体 shows them at.
    void readAllFaces();
    // The scale a picture is read at: the background whole, a face at the
    // size it is shown.
    double readingScale(const QString &storedName) const;
    QString backgroundName() const;
    void forgetPictures();
    // A file the editor wrote at path: the pictures read from it are read again.
    void readAgain(const QString &path);

    Host &m_host;
    Document &m_document;
    std::array<Sign, 2> m_signs;
    DirectionFilter m_filter = DirectionFilter::All;
    int m_lastSelectedRow = -1;
    Section m_lastSection = Section::Destinations;
    bool m_restartWhenShown = false; // another document came while closed

    struct Kept
    {
        RollFilm::FacePicture picture;
        QSize size; // the picture's own, which the layout takes
    };
    QHash<QString, Kept> m_pictures;
    QSet<QString> m_reading;
    QSet<QString> m_readAgain; // written while being read
    QString m_pictureFolder;
    // Moves on when the pictures read are let go; reads asked for before
    // then, not begun yet, are not made (read on the workers too).
    std::shared_ptr<std::atomic_int> m_generation = std::make_shared<std::atomic_int>(0);

    QElapsedTimer m_clock;
    QTimer m_frameTimer;

    QComboBox *m_zoomBox = nullptr;
    QComboBox *m_filterBox = nullptr;
    QComboBox *m_speedBox = nullptr;
    QPushButton *m_exportButton = nullptr;
    ZoomArea *m_area = nullptr;
    QString m_backgroundShown; // the stored name the area's background is of
};
