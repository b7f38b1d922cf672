#include "windows/previewwindow.h"

#include "controls/keyboard.h"
#include "controls/zoomarea.h"
#include "editor/document.h"
#include "host/host.h"
#include "signdata/direction.h"
#include "windows/filmexport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Wait times a face, from slow to quick.
const int speeds[] = {600, RollMotion::DefaultMsPerFace, 150, 60};

} // namespace

PreviewWindow::PreviewWindow(Host &host, Document &document, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_host(host),
      m_document(document),
      m_pictures(host.pictures())
{
    setObjectName(QStringLiteral("hyoji"));
    setWindowTitle(QStringLiteral("表示の確認"));
    m_signs[0].section = Section::Types;
    m_signs[1].section = Section::Destinations;

    auto *top = new QHBoxLayout;
    auto addChooser = [&](const char *name, const QString &caption, const QStringList &items, int current) {
        auto *label = new QLabel(caption, this);
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->addItems(items);
        box->setCurrentIndex(current);
        label->setBuddy(box);
        top->addWidget(label);
        top->addWidget(box);
        return box;
    };
    QStringList zooms;
    for (const Zoom::Choice choice : Zoom::choices())
        zooms.append(Zoom::caption(choice));
    m_zoomBox = addChooser("hyojiZoom", QStringLiteral("大きさ(&Z)"), zooms, int(Zoom::choices().indexOf(Zoom::Fit)));
    m_filterBox = addChooser(
        "hyojiFilter", QStringLiteral("方向で絞る(&F)"),
        {QStringLiteral("全部"), QStringLiteral("上り"), QStringLiteral("下り"), QStringLiteral("回送")}, 0);
    m_speedBox = addChooser(
        "hyojiSpeed", QStringLiteral("速さ(&S)"),
        {QStringLiteral("ゆっくり"), QStringLiteral("ふつう"), QStringLiteral("速い"), QStringLiteral("とても速い")},
        1);
    top->addStretch(1);
    m_exportButton = new QPushButton(QStringLiteral("幕の書き出し(&W)…"), this);
    m_exportButton->setObjectName(QStringLiteral("hyojiW"));
    top->addWidget(m_exportButton);

    m_area = new ZoomArea(this);
    m_area->setObjectName(QStringLiteral("hyojiBG"));
    m_area->setZoom(Zoom::Fit);
    // The signs are drawn here, face by face; nothing on them is moved.
    for (Sign *each : {&sign(Section::Types), &sign(Section::Destinations)}) {
        each->layer = m_area->addLayer(QRect(0, 0, 400, 100), palette().color(QPalette::Base));
        m_area->setLayerPainter(each->layer, [this, each](QPainter &painter, const QRect &screen, double scale) {
            paintSign(*each, painter, screen, scale);
        });
    }

    auto *faces = new QGridLayout;
    int line = 0;
    for (Sign *each : {&sign(Section::Destinations), &sign(Section::Types)}) {
        const bool types = each->section == Section::Types;
        each->label = new QLabel(this);
        each->label->setObjectName(types ? QStringLiteral("hyojiS") : QStringLiteral("hyojiI"));
        each->up = new QPushButton(QStringLiteral("↑"), this);
        each->down = new QPushButton(QStringLiteral("↓"), this);
        each->up->setObjectName(types ? QStringLiteral("hyojiSup") : QStringLiteral("hyojiIup"));
        each->down->setObjectName(types ? QStringLiteral("hyojiSdown") : QStringLiteral("hyojiIdown"));
        each->up->setToolTip(types ? QStringLiteral("種別を前の幕へ（Shift+↑）")
                                   : QStringLiteral("行先を前の幕へ（↑）"));
        each->down->setToolTip(types ? QStringLiteral("種別を次の幕へ（Shift+↓）")
                                     : QStringLiteral("行先を次の幕へ（↓）"));
        faces->addWidget(each->label, line, 0);
        faces->addWidget(each->up, line, 1);
        faces->addWidget(each->down, line, 2);
        ++line;
        const Section section = each->section;
        connect(each->up, &QPushButton::clicked, this, [this, section] { turn(section, -1); });
        connect(each->down, &QPushButton::clicked, this, [this, section] { turn(section, 1); });
    }
    faces->setColumnStretch(0, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_area, 1);
    layout->addLayout(faces);

    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { setZoom(Zoom::choices().value(index, Zoom::Fit)); });
    connect(m_filterBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        jumped(m_faces.setFilter(m_document.table(), DirectionFilter(index)));
        showFaceText();
        layoutChanged();
    });
    // Both signs are on view here: which to write is asked.
    m_document.connectAction(m_exportButton, &QPushButton::clicked, this,
                             [this] { FilmExport::runAsking(m_host, m_document, this); });
    Controls::bindEscape(*this, [this] { close(); });

    // The keys turn the signs whichever control has the focus.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    m_frameTimer.setInterval(15);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &PreviewWindow::tick);
    m_clock.start();

    // A face made or a picture copied in under a name held is read again
    // by the store: the window shows the file as it is now.
    connect(&m_pictures, &ShownPictures::arrived, this, &PreviewWindow::pictureArrived);

    // While closed the window reads nothing and turns nothing; it catches
    // up with the document when it opens again.
    connect(&m_document, &Document::replaced, this, [this] {
        if (isVisible())
            follow(true);
        else
            m_restartWhenShown = true;
    });
    connect(&m_document, &Document::fileChanged, this, [this] {
        if (m_pictureFolder != m_document.dataFolder())
            forgetPictures();
        if (isVisible())
            layoutChanged();
    });
    connect(&m_document, &Document::changed, this, [this] {
        if (isVisible())
            follow(false);
    });
    connect(&m_document, &Document::selectionChanged, this, &PreviewWindow::followSelection);
    // Told while the list still stands as before, so that positions are
    // still the rows they name: each sign keeps to its face while entries
    // come, go and move around it.
    connect(&m_document, &Document::entriesAboutToBeInserted, this,
            [this](int position, int count) { m_faces.rowsInserted(m_document.rowOf(position), count); });
    connect(&m_document, &Document::entriesAboutToBeRemoved, this,
            [this](int position, int count) { m_faces.rowsRemoved(m_document.rowOf(position), count); });
    connect(&m_document, &Document::entriesAboutToBeMoved, this, [this](int from, int count, int to) {
        m_faces.rowsMoved(m_document.rowOf(from), count, m_document.rowOf(to));
    });

    resize(openingWidth, openingHeight);
    follow(true);
}

void PreviewWindow::setZoom(Zoom::Choice zoom)
{
    const int index = int(Zoom::choices().indexOf(zoom));
    if (m_zoomBox->currentIndex() != index)
        m_zoomBox->setCurrentIndex(index);
    m_area->setZoom(zoom);
}

double PreviewWindow::zoomFactor() const
{
    return m_area->zoom().scale();
}

int PreviewWindow::currentFace(Section section) const
{
    return m_faces.face(section);
}

double PreviewWindow::filmPlace(Section section) const
{
    return sign(section).motion.position(m_clock.elapsed());
}

bool PreviewWindow::isRolling() const
{
    const qint64 now = m_clock.elapsed();
    return std::any_of(m_signs.begin(), m_signs.end(), [now](const Sign &s) { return s.motion.isRolling(now); });
}

const RollOrder &PreviewWindow::order(Section section) const
{
    return m_faces.order(section);
}

QString PreviewWindow::faceText(Section section) const
{
    const RollOrder &order = m_faces.order(section);
    const int at = m_faces.face(section);
    const QString word = sectionWord(section);
    // A sign with faces always stands on one, whatever the filter.
    if (at < 0 || at >= order.count())
        return QStringLiteral("%1 幕がありません").arg(word);
    const RollOrder::Face &face = order.faces().at(at);
    return QStringLiteral("%1 %2/%3 %4 %5")
        .arg(word)
        .arg(at + 1)
        .arg(order.count())
        .arg(face.name, Direction::label(face.direction));
}

void PreviewWindow::turn(Section section, int step)
{
    if (m_faces.turn(section, step))
        turned(section);
}

void PreviewWindow::turnToEnd(Section section, bool last)
{
    if (m_faces.turnToEnd(section, last))
        turned(section);
}

void PreviewWindow::turnTo(Section section, int face)
{
    if (m_faces.turnTo(section, face))
        turned(section);
}

void PreviewWindow::showRow(int row)
{
    if (!isVisible())
        return;
    if (const std::optional<Section> moved = m_faces.showRow(m_document.table(), m_document.section(), row))
        turned(*moved);
}

void PreviewWindow::followSelection()
{
    // Followed while closed too, so that opening turns nothing for a
    // choice made before.
    const std::optional<Section> moved
        = m_faces.selectionChanged(m_document.table(), m_document.selectedRows(), m_document.section());
    if (moved && isVisible())
        turned(*moved);
}

void PreviewWindow::turned(Section section)
{
    Sign &s = sign(section);
    const int face = m_faces.face(section);
    if (rollsAsRoll())
        s.motion.rollTo(face, m_clock.elapsed(), msPerFace());
    else
        s.motion.jumpTo(face);
    // The faces next to it are read before they are asked for.
    const RollOrder &order = m_faces.order(section);
    for (int near = face - 1; near <= face + 1; ++near) {
        if (near >= 0 && near < order.count())
            request(order.faces().at(near).image);
    }
    showFaceText();
    if (s.motion.isRolling(m_clock.elapsed()) && !m_frameTimer.isActive())
        m_frameTimer.start();
    layoutChanged();
}

int PreviewWindow::msPerFace() const
{
    return speeds[qBound(0, m_speedBox->currentIndex(), int(std::size(speeds)) - 1)];
}

bool PreviewWindow::rollsAsRoll() const
{
    // The single layout has no LED form: it is shown as a roll.
    return m_document.table().header(SignTable::LayoutCode) != QLatin1String("2");
}

void PreviewWindow::tick()
{
    // Only the signs are drawn again, the background stays.
    for (const Sign &s : m_signs)
        m_area->updateLayer(s.layer);
    if (!isRolling())
        m_frameTimer.stop();
}

void PreviewWindow::follow(bool start)
{
    if (start)
        forgetPictures();
    jumped(m_faces.follow(m_document.table(), start, m_document.selectedRows(), m_document.section()));
    for (Sign &s : m_signs) {
        const bool shown = m_faces.isShown(s.section);
        s.label->setVisible(shown);
        s.up->setVisible(shown);
        s.down->setVisible(shown);
        const int face = m_faces.face(s.section);
        if (face >= 0)
            request(m_faces.order(s.section).faces().at(face).image);
    }
    request(backgroundName());
    showFaceText();
    layoutChanged();
    readAllFaces();
}

void PreviewWindow::jumped(const QList<Section> &sections)
{
    for (const Section section : sections)
        sign(section).motion.jumpTo(qMax(m_faces.face(section), 0));
}

QString PreviewWindow::backgroundName() const
{
    const QString background = m_document.table().header(SignTable::Background);
    return background == QLatin1String("0") ? QString() : background;
}

double PreviewWindow::readingScale(const QString &storedName) const
{
    if (storedName == backgroundName())
        return 1;
    return qMin(1.0, m_area->zoom().scale());
}

void PreviewWindow::readAllFaces()
{
    if (!isVisible() || isReading(backgroundName()))
        return;
    // The faces on show give the signs their sizes, and with the background
    // the scale of 全体: the others are read at it once it is known.
    for (const Section section : {Section::Types, Section::Destinations}) {
        const int face = m_faces.face(section);
        const RollOrder &order = m_faces.order(section);
        if (face >= 0 && face < order.count() && isReading(order.faces().at(face).image))
            return;
    }
    for (const Section section : {Section::Types, Section::Destinations}) {
        const RollOrder &order = m_faces.order(section);
        const int count = order.count();
        const int from = qBound(0, m_faces.face(section), qMax(0, count - 1));
        for (int distance = 0; distance < count; ++distance) {
            for (const int face : {from + distance, from - distance}) {
                if (face >= 0 && face < count)
                    request(order.faces().at(face).image);
            }
        }
    }
}

void PreviewWindow::showFaceText()
{
    for (Sign &s : m_signs)
        s.label->setText(faceText(s.section));
}

void PreviewWindow::layoutChanged()
{
    showBackground();
    for (const Sign &s : m_signs) {
        const bool shown = !m_faces.order(s.section).isEmpty() && m_faces.face(s.section) >= 0;
        m_area->setLayerVisible(s.layer, shown);
        if (shown)
            m_area->setLayerRect(s.layer, signBox(s));
        m_area->updateLayer(s.layer);
    }
}

void PreviewWindow::showBackground()
{
    const QString background = backgroundName();
    request(background);
    const RollFilm::FacePicture *read = background.isEmpty() ? nullptr : picture(background);
    const bool none = !read || read->state != RollFilm::State::Picture;
    // The same picture, or a file written again and read anew.
    const qint64 shown = none ? 0 : read->image.cacheKey();
    if (shown == m_backgroundShown && none == m_area->background().isNull())
        return;
    m_backgroundShown = shown;
    // The pixmap is made here, on the window's thread.
    m_area->setBackground(none ? QPixmap() : QPixmap::fromImage(read->image));
}

QRect PreviewWindow::signBox(const Sign &s) const
{
    const SignTable &table = m_document.table();
    const bool types = s.section == Section::Types;
    const auto coordinate
        = [&](int item) { return int(qBound(qint64(-100000), table.headerNumber(item), qint64(100000))); };
    const QPoint place(coordinate(types ? SignTable::TypeSignX : SignTable::DestinationSignX),
                       coordinate(types ? SignTable::TypeSignY : SignTable::DestinationSignY));
    // The size of the face it stands on, else of any face of it read.
    const auto ownSize = [this](const RollOrder::Face &face) {
        const RollFilm::FacePicture *read = picture(face.image);
        return read && read->state == RollFilm::State::Picture ? read->size : QSize();
    };
    const RollOrder &order = m_faces.order(s.section);
    QSize size;
    if (m_faces.face(s.section) >= 0)
        size = ownSize(order.faces().at(m_faces.face(s.section)));
    for (int i = 0; size.isEmpty() && i < order.count(); ++i)
        size = ownSize(order.faces().at(i));
    if (size.isEmpty())
        size = QSize(400, 100);
    return {place, size};
}

QRect PreviewWindow::signOnScreen(Section section) const
{
    return m_area->toViewport(signBox(sign(section)));
}

void PreviewWindow::paintSign(Sign &s, QPainter &painter, const QRect &screen, double scale)
{
    const RollOrder &order = m_faces.order(s.section);
    const int target = m_faces.face(s.section);
    if (order.isEmpty() || target < 0)
        return;
    const qint64 now = m_clock.elapsed();
    const bool smooth = scale != 1 && !s.motion.isRolling(now);
    // Faces flying past in a long roll are not read: they would all be
    // kept, and none of them stays long enough to be seen.
    const bool readPassing = s.motion.facesPerSecond(now) <= maxReadFacesPerSecond;
    RollFilm::paintSign(painter, screen, s.motion.position(now), order.count(),
                        [&](QPainter &p, const QRect &faceBox, int index) {
                            paintFace(p, faceBox, order.faces().at(index), smooth, readPassing || index == target);
                        });
}

void PreviewWindow::paintFace(QPainter &painter, const QRect &box, const RollOrder::Face &face, bool smooth, bool read)
{
    const RollFilm::FacePicture &shown = shownPicture(face.image);
    if (read) {
        // Read smaller than it is shown now (the zoom grew): held again at
        // the size shown, shown as it is meanwhile.
        const QSize decoded = shown.image.size();
        if (shown.state == RollFilm::State::Loading)
            request(face.image);
        else if (shown.state == RollFilm::State::Picture
                 && (decoded.width() + 1 < qMin(box.width(), shown.size.width())
                     || decoded.height() + 1 < qMin(box.height(), shown.size.height())))
            request(face.image, true);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    RollFilm::paintFace(painter, box, face.name, shown);
}

const RollFilm::FacePicture &PreviewWindow::shownPicture(const QString &storedName) const
{
    static const RollFilm::FacePicture nowhere{RollFilm::State::Missing, {}, {}, {}};
    // Without a data folder there is nowhere to read from: every picture is
    // missing, at once.
    if (m_document.dataFolder().isEmpty())
        return nowhere;
    return m_pictures.picture(storedName);
}

const RollFilm::FacePicture *PreviewWindow::picture(const QString &storedName) const
{
    const RollFilm::FacePicture &shown = shownPicture(storedName);
    return shown.state == RollFilm::State::Loading ? nullptr : &shown;
}

bool PreviewWindow::isReading(const QString &storedName) const
{
    return m_pictures.isReading(storedName);
}

int PreviewWindow::picturesReading() const
{
    return m_pictures.readingCount();
}

void PreviewWindow::request(const QString &storedName, bool sharper)
{
    // Closed, the window reads nothing.
    const QString folder = m_document.dataFolder();
    if (storedName.isEmpty() || folder.isEmpty() || !isVisible())
        return;
    // Until the background is read the scale of 全体 is not known; the
    // faces are read once it is (readAllFaces).
    const QString background = backgroundName();
    if (storedName != background && isReading(background))
        return;
    m_pictureFolder = folder;
    m_pictures.request(folder, storedName, readingScale(storedName), sharper);
}

void PreviewWindow::pictureArrived()
{
    // A picture read may change a sign's size and the layout's; the
    // background and the faces on show set the scale the others are read at.
    layoutChanged();
    readAllFaces();
}

void PreviewWindow::forgetPictures()
{
    // Reads of the pictures let go that have not begun are not made.
    m_pictures.clear();
    m_pictureFolder = m_document.dataFolder();
}

bool PreviewWindow::keyPressed(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const Qt::KeyboardModifiers others = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (others != Qt::NoModifier)
        return false;
    const Section section = shift ? Section::Types : Section::Destinations;
    switch (event->key()) {
    case Qt::Key_Up: turn(section, -1); return true;
    case Qt::Key_Down: turn(section, 1); return true;
    case Qt::Key_Home: turnToEnd(section, false); return true;
    case Qt::Key_End: turnToEnd(section, true); return true;
    default: return false;
    }
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && keyPressed(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    if (!keyPressed(event))
        QWidget::keyPressEvent(event);
}

void PreviewWindow::showEvent(QShowEvent *event)
{
    // Opened again: the pictures let go on closing are read anew.
    QWidget::showEvent(event);
    follow(m_restartWhenShown);
    m_restartWhenShown = false;
    // A roll under way when the window closed goes on.
    if (isRolling() && !m_frameTimer.isActive())
        m_frameTimer.start();
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    // Kept while the window is open, read anew when it opens again.
    forgetPictures();
    m_backgroundShown = 0;
    m_area->setBackground(QPixmap());
    m_frameTimer.stop();
    QWidget::closeEvent(event);
}
