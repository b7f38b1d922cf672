#include "settings/signpositionwindow.h"

#include "controls/controls.h"
#include "controls/growth.h"
#include "controls/keyboard.h"
#include "controls/twips.h"
#include "controls/zoomarea.h"
#include "editor/document.h"
#include "editor/editcommands.h"
#include "editor/facecommands.h"
#include "host/host.h"
#include "host/picturepath.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <limits>

namespace {

const QString stepTen = QStringLiteral("幕移動数１０");
const QString stepOne = QStringLiteral("幕移動数１");
const QString loading = QStringLiteral("読み込み中…");

constexpr qint64 minTwips = std::numeric_limits<qint16>::min();
constexpr qint64 maxTwips = std::numeric_limits<qint16>::max();

// The header items of the four positions, in the order of the working list.
constexpr int positionHeaders[]
    = {SignTable::TypeSignX, SignTable::TypeSignY, SignTable::DestinationSignX, SignTable::DestinationSignY};

// The signs as the window is laid out, in picture pixels at 100 %; each
// takes its picture's size once one is loaded.
const QRect typeSignArea = Twips::rect(240, 720, 1575, 615);
const QRect destinationSignArea = Twips::rect(3000, 840, 2055, 615);

// Far beyond any screen, and small enough that no arithmetic overflows.
constexpr qint64 pixelBound = 1000000;

// The window as laid out; the picture area takes what the user adds.
const QRect openingGeometry = Twips::rect(2475, 2475, 9135, 2655);
const QRect pictureArea = Twips::rect(0, 360, 6700, 2170);

// Whole pixels a sign can stand at and still have its twips in 16 bits.
constexpr int minPixels = int(-(-minTwips / Twips::perPixel));
constexpr int maxPixels = int(maxTwips / Twips::perPixel);

// Stands where a sign is shown on screen: it draws nothing and lets the
// mouse through to the picture area, which draws the sign and drags it.
QLabel *addMarker(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *marker = new QLabel(parent);
    marker->setObjectName(QLatin1String(name));
    marker->setGeometry(geometry);
    marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    return marker;
}

int toPixels(qint64 twips)
{
    return int(qRound64(double(twips) / Twips::perPixel));
}

} // namespace

SignPositionWindow::SignPositionWindow(Document &document, Host &host, FaceCommands &faces, QWidget &mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint),
      m_document(document),
      m_host(host),
      m_faces(faces),
      m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("gatyo"));
    setWindowTitle(QStringLiteral("位置調整"));
    setGeometry(openingGeometry);

    QPushButton *okButton = Controls::button(this, "Command8", "決定", Twips::rect(0, 0, 1575, 375));
    QPushButton *backButton = Controls::button(this, "Command9", "もどる", Twips::rect(1560, 0, 1575, 375));
    m_stepButton = Controls::button(this, "Command10", "幕移動数１０", Twips::rect(3120, 0, 1575, 375));

    // The controls right of the picture area.
    QList<QWidget *> rightColumn;

    // The zoom stands in the free room right of the buttons, above the
    // arrows, so that every other control keeps its place.
    m_zoomChooser = new QComboBox(this);
    m_zoomChooser->setObjectName(QStringLiteral("zoomC"));
    m_zoomChooser->setAccessibleName(QStringLiteral("表示の大きさ"));
    for (Zoom::Choice choice : Zoom::choices())
        m_zoomChooser->addItem(Zoom::caption(choice), int(choice));
    m_zoomChooser->setGeometry(Twips::rect(6840, 0, 2175, 345));
    m_zoomChooser->setCurrentIndex(int(Zoom::Actual));
    rightColumn.append(m_zoomChooser);

    m_area = new ZoomArea(this);
    m_area->setObjectName(QStringLiteral("makuBG"));
    m_area->setGeometry(pictureArea);
    m_area->setAreaColour(palette().color(QPalette::Mid));
    for (const QRect &rect : {typeSignArea, destinationSignArea}) {
        const int layer = m_area->addLayer(rect, palette().color(QPalette::Base));
        m_area->setLayerMovable(layer, true);
    }
    m_typeSign = addMarker(m_area, "makuS", typeSignArea);
    m_destinationSign = addMarker(m_area, "makuI", destinationSignArea);
    m_backgroundLoading = addMarker(m_area, "backgroundLoading", QRect());
    m_backgroundLoading->setText(loading);
    m_backgroundLoading->hide();
    for (QLabel *marker : {m_typeSign, m_destinationSign})
        marker->setAlignment(Qt::AlignCenter);
    connect(&host.pictures(), &PictureStore::pictureChanged, this, &SignPositionWindow::fillIn);
    connect(m_area, &ZoomArea::viewChanged, this, &SignPositionWindow::placeMarkers);
    connect(m_area, &ZoomArea::layerDragged, this, &SignPositionWindow::drag);
    connect(m_area, &ZoomArea::layerNudged, this, &SignPositionWindow::nudge);
    connect(m_area, &ZoomArea::zoomChanged, this,
            [this](Zoom::Choice choice) { m_zoomChooser->setCurrentIndex(m_zoomChooser->findData(int(choice))); });
    connect(m_zoomChooser, &QComboBox::activated, this, [this](int index) {
        m_zoomFollows = false;
        m_area->setZoom(Zoom::Choice(m_zoomChooser->itemData(index).toInt()));
    });

    // Each tells of the sign its pad below moves.
    m_destinationLabel = Controls::label(this, "Label1", "", Twips::rect(6840, 360, 2175, 255));
    m_typeLabel = Controls::label(this, "Label2", "", Twips::rect(6840, 1560, 2175, 255));
    for (QLabel *label : {m_destinationLabel, m_typeLabel}) {
        label->setFrameShape(QFrame::Box);
        rightColumn.append(label);
    }

    struct Arrow
    {
        const char *name;
        const char *caption;
        QRect geometry;
        Position position;
        int sign;
    };
    const Arrow arrows[] = {
        {"Command4", "←", Twips::rect(6840, 600, 615, 735), DestinationX, -1},
        {"Bup", "↑", Twips::rect(7440, 600, 975, 375), DestinationY, -1},
        {"Command3", "↓", Twips::rect(7440, 960, 975, 375), DestinationY, +1},
        {"Command5", "→", Twips::rect(8400, 600, 615, 735), DestinationX, +1},
        {"Command6", "←", Twips::rect(6840, 1800, 615, 735), TypeX, -1},
        {"Command1", "↑", Twips::rect(7440, 1800, 975, 375), TypeY, -1},
        {"Command2", "↓", Twips::rect(7440, 2160, 975, 375), TypeY, +1},
        {"Command7", "→", Twips::rect(8400, 1800, 615, 735), TypeX, +1},
    };
    QHash<QString, QPushButton *> buttons;
    for (const Arrow &arrow : arrows) {
        QPushButton *button = Controls::button(this, arrow.name, arrow.caption, arrow.geometry);
        connect(button, &QPushButton::clicked, this, [this, arrow] { move(arrow.position, arrow.sign, m_step); });
        buttons.insert(QLatin1String(arrow.name), button);
        rightColumn.append(button);
        if (arrow.position == TypeX || arrow.position == TypeY)
            m_typeArrows.append(button);
    }

    // Reading order: the top row, the picture area, then each pad left to
    // right and top to bottom.
    const QList<QWidget *> order{okButton,
                                 backButton,
                                 m_stepButton,
                                 m_zoomChooser,
                                 m_area,
                                 buttons.value("Command4"),
                                 buttons.value("Bup"),
                                 buttons.value("Command5"),
                                 buttons.value("Command3"),
                                 buttons.value("Command6"),
                                 buttons.value("Command1"),
                                 buttons.value("Command7"),
                                 buttons.value("Command2")};
    Controls::setTabOrder(order);
    m_firstControl = buttons.value("Bup");

    // The picture area takes the room the user gives the window; the
    // controls right of it keep their size and stay beside it.
    auto *growth = new Controls::Growth(*this, openingGeometry.size());
    growth->add(m_area, Controls::Growth::Grows);
    for (QWidget *widget : std::as_const(rightColumn))
        growth->add(widget, Controls::Growth::MovesRight);
    // Esc is もどる: nothing is stored.
    Controls::bindEscape(*this, *backButton);

    connect(okButton, &QPushButton::clicked, this, &SignPositionWindow::accept);
    connect(backButton, &QPushButton::clicked, this, &SignPositionWindow::back);
    connect(m_stepButton, &QPushButton::clicked, this, &SignPositionWindow::toggleStep);
}

void SignPositionWindow::place()
{
    m_area->setLayerPosition(TypeSign, QPoint(toPixels(m_positions[TypeX]), toPixels(m_positions[TypeY])));
    m_area->setLayerPosition(DestinationSign,
                             QPoint(toPixels(m_positions[DestinationX]), toPixels(m_positions[DestinationY])));
    showPositions();
}

void SignPositionWindow::showPositions()
{
    const auto text = [this](const char *name, Position x, Position y) {
        return QStringLiteral("%1 X %2 Y %3")
            .arg(QString::fromUtf8(name))
            .arg(toPixels(m_positions[x]))
            .arg(toPixels(m_positions[y]));
    };
    m_destinationLabel->setText(text("行先", DestinationX, DestinationY));
    // A single layout has no type sign for the pad to move.
    m_typeLabel->setText(m_area->isLayerVisible(TypeSign) ? text("種別", TypeX, TypeY) : QString());
}

void SignPositionWindow::placeMarkers()
{
    const QPoint viewport = m_area->viewport()->pos();
    m_typeSign->setGeometry(m_area->toViewport(m_area->layerRect(TypeSign)).translated(viewport));
    m_destinationSign->setGeometry(m_area->toViewport(m_area->layerRect(DestinationSign)).translated(viewport));
    m_backgroundLoading->move(viewport + QPoint(4, 4));
}

QString SignPositionWindow::Picture::missing() const
{
    return QStringLiteral("%1の画像「%2」が見つかりません。同じフォルダ内に登録した画像を入れてください")
        .arg(owner, storedName);
}

void SignPositionWindow::hold(const QList<Picture> &pictures, const QString &dataFolder)
{
    // Each opening shows this document's pictures alone: a sign without
    // one shows its colour at its laid-out size, not what an earlier
    // document left.
    m_area->setBackground(QPixmap());
    const QRect laidOut[] = {typeSignArea, destinationSignArea};
    for (int layer : {TypeSign, DestinationSign}) {
        m_area->setLayerRect(layer, QRect(m_area->layerRect(layer).topLeft(), laidOut[layer].size()));
        m_area->setLayerPixmap(layer, QPixmap());
    }
    m_held.clear();
    for (const Picture &picture : pictures)
        m_held.push_back({m_host.pictures().hold(dataFolder, picture.storedName), picture});
}

void SignPositionWindow::fillIn()
{
    QStringList problems;
    bool arrived = false;
    bool backgroundLoading = false;
    std::array<bool, 2> signLoading{};
    for (Held &held : m_held) {
        if (held.handle.isNull())
            continue;
        if (held.handle.isReading()) {
            (held.picture.layer < 0 ? backgroundLoading : signLoading.at(size_t(held.picture.layer))) = true;
            continue;
        }
        const PictureStore::Picture &picture = held.handle.picture();
        if (picture.state == PictureStore::State::Picture) {
            const QPixmap pixmap = QPixmap::fromImage(picture.image);
            const int layer = held.picture.layer;
            if (layer < 0) {
                m_area->setBackground(pixmap);
            } else {
                m_area->setLayerRect(layer, QRect(m_area->layerRect(layer).topLeft(), pixmap.size()));
                m_area->setLayerPixmap(layer, pixmap);
            }
            arrived = true;
        } else {
            // Gone since the window opened, or there but not readable.
            problems.append(picture.state == PictureStore::State::Missing ? held.picture.missing() : picture.problem);
        }
        // Shown: the picture area keeps its pixmap.
        held.handle = PictureStore::Handle();
    }
    m_backgroundLoading->setVisible(backgroundLoading);
    m_typeSign->setText(signLoading[TypeSign] ? loading : QString());
    m_destinationSign->setText(signLoading[DestinationSign] ? loading : QString());
    // Until the user chooses a zoom, the one that shows the whole
    // background (or the signs) when it does not fit at its own size.
    if (arrived && m_zoomFollows)
        m_area->setZoom(m_area->defaultZoom());
    for (const QString &problem : std::as_const(problems))
        m_host.notify(problem);
}

void SignPositionWindow::open()
{
    const SignTable &table = m_document.table();
    const QString &dataFolder = m_document.dataFolder();
    for (int i = 0; i < PositionCount; ++i)
        m_positions[i] = qBound(-pixelBound, table.headerNumber(positionHeaders[i]), pixelBound) * Twips::perPixel;
    m_moved.fill(false);
    place();

    // The background, then the first destination face, then (split layout
    // only) the first type face; the first picture missing or unreadable
    // ends it.
    const QString background = table.header(SignTable::Background);
    const bool split = table.isSplitLayout();
    QList<Picture> pictures;
    if (background != QLatin1String("0"))
        pictures.append({background, -1, QStringLiteral("背景")});
    if (!dataFolder.isEmpty()) {
        const qint64 firstDestination = table.sectionRows(Section::Destinations).first;
        const int row = int(qBound(qint64(-1), firstDestination, qint64(table.rowCount())));
        pictures.append({table.row(row).image, DestinationSign, QStringLiteral("行先「%1」").arg(table.row(row).name)});
        if (split)
            pictures.append({table.row(0).image, TypeSign, QStringLiteral("種別「%1」").arg(table.row(0).name)});
    }
    // Whether a picture is there is known at once, and told before the
    // window opens; reading it takes longer, and is done while it shows.
    // A sign just made names the blank template, which a new data folder
    // does not have yet: made on the user's word, as the faces without a
    // picture are, it lets the signs be placed at once.
    for (const Picture &picture : std::as_const(pictures)) {
        if (!PicturePath::resolve(dataFolder, picture.storedName).isEmpty())
            continue;
        if (m_faces.isMissingTemplate(picture.storedName)) {
            if (!m_host.ask(QStringLiteral("白紙の画像「%1」を作りますか？").arg(picture.storedName),
                            QStringLiteral("白紙の画像"))
                || !m_faces.makeTemplate())
                return;
            if (!PicturePath::resolve(dataFolder, picture.storedName).isEmpty())
                continue;
        }
        m_host.notify(picture.missing());
        return;
    }
    hold(pictures, dataFolder);
    for (QPushButton *arrow : std::as_const(m_typeArrows))
        arrow->setEnabled(split);
    m_area->setLayerVisible(TypeSign, split);
    m_typeSign->setVisible(split);
    m_area->setPickedLayer(-1);
    showPositions();
    // Each opening starts on the zoom that shows the whole background (or
    // the signs) when it does not fit at its own size.
    m_area->setZoom(m_area->defaultZoom());
    m_zoomFollows = true;
    // The window opens on its first arrow, never on 決定 or the button used
    // last, so that a stray space bar press moves a sign by one step at most.
    m_firstControl->setFocus(Qt::ActiveWindowFocusReason);
    m_mainWindow.hide();
    show();
    raise();
    activateWindow();
    fillIn();
}

void SignPositionWindow::move(Position position, int sign, int step)
{
    const qint64 current = m_positions[position];
    const qint64 value = current + qint64(sign) * step;
    // Positions live in 16 bits; a press that would leave them, or take a
    // position read from a file beyond them further out, does nothing. One
    // that brings such a position back toward them is taken.
    const bool inside = value >= minTwips && value <= maxTwips;
    const bool closer = (current > maxTwips && value < current) || (current < minTwips && value > current);
    if (!inside && !closer)
        return;
    m_positions[position] = value;
    m_moved[position] = true;
    place();
}

void SignPositionWindow::drag(int layer, QPoint pixels)
{
    // Whole pixels, kept where their twips fit in 16 bits.
    const Position x = layer == TypeSign ? TypeX : DestinationX;
    const Position y = layer == TypeSign ? TypeY : DestinationY;
    const QPoint now(toPixels(m_positions[x]), toPixels(m_positions[y]));
    const QPoint to(qBound(minPixels, pixels.x(), maxPixels), qBound(minPixels, pixels.y(), maxPixels));
    // Only an axis the hand moved changes: a position read from a file
    // beyond 16 bits stays as it is while the sign goes straight up or down.
    if (pixels.x() != now.x() && to.x() != now.x()) {
        m_positions[x] = qint64(to.x()) * Twips::perPixel;
        m_moved[x] = true;
    }
    if (pixels.y() != now.y() && to.y() != now.y()) {
        m_positions[y] = qint64(to.y()) * Twips::perPixel;
        m_moved[y] = true;
    }
    place();
}

void SignPositionWindow::nudge(int layer, int dx, int dy, Qt::KeyboardModifiers modifiers)
{
    // The arrow keys move the picked sign as its arrow buttons do; with
    // Shift, ten pixels at a time.
    const int step = modifiers & Qt::ShiftModifier ? 10 * Twips::perPixel : m_step;
    if (dx != 0)
        move(layer == TypeSign ? TypeX : DestinationX, dx, step);
    if (dy != 0)
        move(layer == TypeSign ? TypeY : DestinationY, dy, step);
}

void SignPositionWindow::toggleStep()
{
    // Ten pixels, then one pixel, then ten again; the caption offers the other.
    m_step = m_step == 150 ? 15 : 150;
    m_stepButton->setText(m_step == 150 ? stepOne : stepTen);
}

void SignPositionWindow::accept()
{
    ChangeHeaderItems::Items items;
    for (int i = 0; i < PositionCount; ++i) {
        if (m_moved[i])
            items.append({positionHeaders[i], QString::number(qRound64(double(m_positions[i]) / Twips::perPixel))});
    }
    back();
    // One edit for the whole placing; none when the signs stand where they did.
    ChangeHeaderItems::pushChanges(m_document, QStringLiteral("位置調整"), items);
}

void SignPositionWindow::back()
{
    // Pictures still being read are let go.
    m_held.clear();
    hide();
    m_mainWindow.show();
}

void SignPositionWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    back();
}
