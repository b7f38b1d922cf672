#pragma once

#include "host/picturestore.h"

#include <QList>
#include <QWidget>
#include <array>
#include <vector>

class FaceCommands;
class Host;
class QComboBox;
class QLabel;
class QPushButton;
class Document;
class ZoomArea;

// The sign position window: the background picture with the type and
// destination sign pictures over it at a zoom, moved in twips by the arrow
// buttons, in whole pixels by dragging them or by the arrow keys, and
// stored in pixels on 決定. It opens at its laid-out size; the picture
// area takes any room the user gives the window. It opens at once: the
// pictures are read by the host's picture store while it shows, each area
// saying 「読み込み中…」 until its picture is in.
class SignPositionWindow : public QWidget
{
    Q_OBJECT

public:
    // The four positions, in twips: type sign left and top, destination
    // sign left and top.
    enum Position { TypeX, TypeY, DestinationX, DestinationY, PositionCount };

    SignPositionWindow(Document &document, Host &host, FaceCommands &faces, QWidget &mainWindow);

    // Places the signs from the table and starts reading the pictures;
    // shows the window in place of the main window, or tells the user which
    // picture is missing and stays on the main window. A missing blank
    // template is offered to be made first. A picture that turns out not to
    // read is told when its read ends; the window stays.
    void open();

    const std::array<qint64, PositionCount> &positions() const { return m_positions; }
    // How far one press of an arrow moves a sign, in twips, either way.
    int step() const { return m_step; }

    // The signs as layers of the picture area, in this order.
    enum Sign { TypeSign, DestinationSign };

protected:
    // A close request from the window system is taken as もどる.
    void closeEvent(QCloseEvent *event) override;

private:
    void move(Position position, int sign, int step);
    void drag(int layer, QPoint pixels);
    void nudge(int layer, int dx, int dy, Qt::KeyboardModifiers modifiers);
    void showPositions();
    void placeMarkers();
    void toggleStep();
    void accept();
    void back();
    void place();
    // Where a picture goes: the background, or a sign's layer.
    struct Picture
    {
        QString storedName;
        int layer; // -1 for the background
        QString owner; // what shows it, for the user: 「背景」, 「行先「01東京」」
        // 「行先「01東京」の画像「\shiro.BMP」が見つかりません。…」
        QString missing() const;
    };
    // Clears the areas and starts reading the pictures.
    void hold(const QList<Picture> &pictures, const QString &dataFolder);
    // Puts each picture read into its area (and tells of one that does not
    // read), and says which are still being read.
    void fillIn();

    Document &m_document;
    Host &m_host;
    FaceCommands &m_faces;
    QWidget &m_mainWindow;

    // Replaced each time the window opens; the step is kept for the life of
    // the process and starts at two thirds of a pixel.
    std::array<qint64, PositionCount> m_positions{0, 580, 2120, 580};
    int m_step = 10;
    // Which positions the user moved since the window opened; the others go
    // back to the table exactly as they were.
    std::array<bool, PositionCount> m_moved{};

    // The pictures of this opening, each held until it is shown.
    struct Held
    {
        PictureStore::Handle handle;
        Picture picture;
    };
    std::vector<Held> m_held;
    // The zoom the window opened on: it follows the pictures as they come
    // in until the user chooses another.
    bool m_zoomFollows = false;

    ZoomArea *m_area = nullptr;
    QLabel *m_backgroundLoading = nullptr;
    QComboBox *m_zoomChooser = nullptr;
    // Stand where the signs are shown, for tests and accessibility tools;
    // the picture area draws the signs and takes the mouse.
    QLabel *m_typeSign = nullptr;
    QLabel *m_destinationSign = nullptr;
    QLabel *m_destinationLabel = nullptr;
    QLabel *m_typeLabel = nullptr;
    QPushButton *m_stepButton = nullptr;
    QPushButton *m_firstControl = nullptr; // first in the Tab order
    QList<QPushButton *> m_typeArrows;
};
