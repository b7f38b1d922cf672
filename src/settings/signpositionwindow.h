#pragma once

#include <QList>
#include <QWidget>
#include <array>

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
// area takes any room the user gives the window.
class SignPositionWindow : public QWidget
{
    Q_OBJECT

public:
    // The four positions, in twips: type sign left and top, destination
    // sign left and top.
    enum Position { TypeX, TypeY, DestinationX, DestinationY, PositionCount };

    SignPositionWindow(Document &document, Host &host, FaceCommands &faces, QWidget &mainWindow);

    // Places the signs from the table and loads the pictures; shows the
    // window in place of the main window, or tells the user which picture
    // is missing and stays on the main window. A missing blank template is
    // offered to be made first.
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
    };
    // Loads the pictures into their areas, clearing those without one;
    // false, with the first that is missing or does not read (problem:
    // what the user is told of one that does not read, empty for a missing
    // one), and nothing changed, when not all of them load.
    bool loadAll(const QList<Picture> &pictures, const QString &dataFolder, qsizetype *failed, QString *problem);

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

    ZoomArea *m_area = nullptr;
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
