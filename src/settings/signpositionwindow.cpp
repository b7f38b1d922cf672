#include "settings/signpositionwindow.h"

#include "controls/controls.h"
#include "controls/twips.h"
#include "editor/document.h"
#include "editor/editcommands.h"
#include "host/host.h"

#include <QCloseEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentMap>

#include <limits>

namespace {

const QString stepTen = QStringLiteral("幕移動数１０");
const QString stepOne = QStringLiteral("幕移動数１");
const QString missingPicture = QStringLiteral("画像が見つかりません。同じフォルダ内に登録した画像を入れてください");

constexpr qint64 minTwips = std::numeric_limits<qint16>::min();
constexpr qint64 maxTwips = std::numeric_limits<qint16>::max();

// The header items of the four positions, in the order of the working list.
constexpr int positionHeaders[]
    = {SignTable::TypeSignX, SignTable::TypeSignY, SignTable::DestinationSignX, SignTable::DestinationSignY};

// The sign areas as the window is laid out; each takes its picture's size
// once one is loaded.
const QRect typeSignArea = Twips::rect(240, 720, 1575, 615);
const QRect destinationSignArea = Twips::rect(3000, 840, 2055, 615);

// Far beyond any screen, and small enough that no arithmetic overflows.
constexpr qint64 pixelBound = 1000000;

QLabel *addArea(QWidget *parent, const char *name, const QRect &geometry, QPalette::ColorRole colour)
{
    auto *area = new QLabel(parent);
    area->setObjectName(QLatin1String(name));
    area->setGeometry(geometry);
    area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, palette.color(colour));
    area->setPalette(palette);
    return area;
}

int toPixels(qint64 twips)
{
    return int(qRound64(double(twips) / Twips::perPixel));
}

} // namespace

SignPositionWindow::SignPositionWindow(Document &document, Host &host, QWidget &mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_document(document),
      m_host(host),
      m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("gatyo"));
    setWindowTitle(QStringLiteral("位置調整"));
    setGeometry(Twips::rect(2475, 2475, 9135, 2655));
    setFixedSize(size());

    QPushButton *okButton = Controls::button(this, "Command8", "決定", Twips::rect(0, 0, 1575, 375));
    QPushButton *backButton = Controls::button(this, "Command9", "もどる", Twips::rect(1560, 0, 1575, 375));
    m_stepButton = Controls::button(this, "Command10", "幕移動数１０", Twips::rect(3120, 0, 1575, 375));

    m_background = addArea(this, "makuBG", Twips::rect(0, 360, 6700, 2170), QPalette::Mid);
    m_typeSign = addArea(m_background, "makuS", typeSignArea, QPalette::Base);
    m_destinationSign = addArea(m_background, "makuI", destinationSignArea, QPalette::Base);

    for (auto [name, top] : {std::pair{"Label1", 360}, std::pair{"Label2", 1560}})
        Controls::label(this, name, "", Twips::rect(6840, top, 2175, 255))->setFrameShape(QFrame::Box);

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
        connect(button, &QPushButton::clicked, this, [this, arrow] { move(arrow.position, arrow.sign); });
        buttons.insert(QLatin1String(arrow.name), button);
        if (arrow.position == TypeX || arrow.position == TypeY)
            m_typeArrows.append(button);
    }

    const QList<QWidget *> order{buttons.value("Bup"),
                                 buttons.value("Command1"),
                                 buttons.value("Command2"),
                                 buttons.value("Command3"),
                                 buttons.value("Command4"),
                                 buttons.value("Command5"),
                                 buttons.value("Command6"),
                                 buttons.value("Command7"),
                                 okButton,
                                 backButton,
                                 m_stepButton};
    Controls::setTabOrder(order);
    m_firstControl = buttons.value("Bup");

    connect(okButton, &QPushButton::clicked, this, &SignPositionWindow::accept);
    connect(backButton, &QPushButton::clicked, this, &SignPositionWindow::back);
    connect(m_stepButton, &QPushButton::clicked, this, &SignPositionWindow::toggleStep);
}

void SignPositionWindow::place()
{
    m_typeSign->move(toPixels(m_positions[TypeX]), toPixels(m_positions[TypeY]));
    m_destinationSign->move(toPixels(m_positions[DestinationX]), toPixels(m_positions[DestinationY]));
}

bool SignPositionWindow::loadAll(const QList<Picture> &pictures, const QString &dataFolder, QString *problem)
{
    // The pictures are read and decoded side by side on worker threads;
    // pixmaps are made here, on the window's thread. The answer is as when
    // they are read one after the other: the first one that does not read
    // is told, and then nothing is shown.
    struct Loaded
    {
        std::optional<QImage> image;
        QString problem;
    };
    Host &host = m_host;
    QList<Loaded> loaded = QtConcurrent::blockingMapped(pictures, [&host, dataFolder](const Picture &picture) {
        Loaded result;
        QImage image;
        if (host.loadPicture(dataFolder, picture.storedName, &image, &result.problem))
            result.image = std::move(image);
        return result;
    });
    for (const Loaded &result : std::as_const(loaded)) {
        if (!result.image) {
            *problem = result.problem.isEmpty() ? missingPicture : result.problem;
            return false;
        }
    }
    // Each opening shows this document's pictures alone: an area without
    // one shows its colour at its own size, not what an earlier document left.
    m_background->clear();
    m_typeSign->clear();
    m_typeSign->resize(typeSignArea.size());
    m_destinationSign->clear();
    m_destinationSign->resize(destinationSignArea.size());
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        // Handed over, not copied: a full-HD picture is 8 MB.
        const QPixmap pixmap = QPixmap::fromImage(std::move(*loaded[i].image));
        pictures.at(i).area->setPixmap(pixmap);
        if (pictures.at(i).sizeToPicture)
            pictures.at(i).area->resize(pixmap.size());
    }
    return true;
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
        pictures.append({background, m_background, false});
    if (!dataFolder.isEmpty()) {
        const qint64 firstDestination = table.sectionRows(Section::Destinations).first;
        const int row = int(qBound(qint64(-1), firstDestination, qint64(table.rowCount())));
        pictures.append({table.row(row).image, m_destinationSign, true});
        if (split)
            pictures.append({table.row(0).image, m_typeSign, true});
    }
    QString problem;
    if (!loadAll(pictures, dataFolder, &problem)) {
        m_host.notify(problem);
        return;
    }
    for (QPushButton *arrow : std::as_const(m_typeArrows))
        arrow->setEnabled(split);
    m_typeSign->setVisible(split);
    // The window opens on its first arrow, never on 決定 or the button used
    // last, so that a stray space bar press moves a sign by one step at most.
    m_firstControl->setFocus(Qt::ActiveWindowFocusReason);
    m_mainWindow.hide();
    show();
    raise();
    activateWindow();
}

void SignPositionWindow::move(Position position, int sign)
{
    const qint64 current = m_positions[position];
    const qint64 value = current + qint64(sign) * m_step;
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
    hide();
    m_mainWindow.show();
}

void SignPositionWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    back();
}
