#include "windows/previewwindow.h"

#include "controls/keyboard.h"
#include "controls/zoomarea.h"
#include "editor/document.h"
#include "host/host.h"
#include "host/picturepath.h"
#include "signdata/direction.h"
#include "windows/filmexport.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace {

// Wait times a face, from slow to quick.
const int speeds[] = {600, RollMotion::DefaultMsPerFace, 150, 60};

struct Read
{
    RollFilm::FacePicture picture;
    QSize size;
};

Read readThroughHost(Host &host, const QString &folder, const QString &storedName, double scale)
{
    Read result;
    QString problem;
    QImage image;
    if (!folder.isEmpty() && host.loadShownPicture(folder, storedName, scale, &image, &result.size, &problem)) {
        result.picture.state = RollFilm::State::Picture;
        if (!result.size.isValid())
            result.size = image.size();
        // The form the raster engine draws fastest, made here rather than
        // on the window's thread.
        result.picture.image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                             : QImage::Format_RGB32);
        return result;
    }
    result.picture.state = problem.isEmpty() ? RollFilm::State::Missing : RollFilm::State::Unreadable;
    result.picture.problem = problem;
    return result;
}

} // namespace

PreviewWindow::PreviewWindow(Host &host, Document &document, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_host(host),
      m_document(document)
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
        m_filter = DirectionFilter(index);
        // A face the filter passes over gives way to the nearest it stops at.
        follow(false, true);
    });
    // Both signs are on view here: which to write is asked.
    connect(m_exportButton, &QPushButton::clicked, this, [this] {
        if (!m_finishTyping || m_finishTyping())
            FilmExport::runAsking(m_host, m_document, this);
    });
    Controls::bindEscape(*this, [this] { close(); });

    // The keys turn the signs whichever control has the focus.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    m_frameTimer.setInterval(15);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &PreviewWindow::tick);
    m_clock.start();

    // A face made or a picture copied in under a name already read is read
    // again: the window shows the file as it is now.
    connect(&m_host.pictures(), &PictureStore::written, this, &PreviewWindow::readAgain);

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

    resize(openingWidth, openingHeight);
    follow(true);
}

PreviewWindow::~PreviewWindow()
{
    // Reads still running finish into nothing, before the host they read
    // through may go.
    ++*m_generation;
    for (QFutureWatcherBase *reading : findChildren<QFutureWatcherBase *>())
        reading->waitForFinished();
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
    return sign(section).target;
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
    return sign(section).order;
}

QString PreviewWindow::faceText(Section section) const
{
    const Sign &s = sign(section);
    const QString word = sectionWord(section);
    // A sign with faces always stands on one, whatever the filter.
    if (s.target < 0 || s.target >= s.order.count())
        return QStringLiteral("%1 幕がありません").arg(word);
    const RollOrder::Face &face = s.order.faces().at(s.target);
    return QStringLiteral("%1 %2/%3 %4 %5")
        .arg(word)
        .arg(s.target + 1)
        .arg(s.order.count())
        .arg(face.name, Direction::label(face.direction));
}

void PreviewWindow::turn(Section section, int step)
{
    Sign &s = sign(section);
    if (section == Section::Types && !m_document.table().isSplitLayout())
        return;
    int face = s.target;
    for (int i = 0; i < std::abs(step); ++i)
        face = step > 0 ? s.order.next(face) : s.order.previous(face);
    moveTo(s, face);
}

void PreviewWindow::turnToEnd(Section section, bool last)
{
    Sign &s = sign(section);
    if (section == Section::Types && !m_document.table().isSplitLayout())
        return;
    moveTo(s, last ? s.order.last() : s.order.first());
}

void PreviewWindow::turnTo(Section section, int face)
{
    Sign &s = sign(section);
    if (face >= 0 && face < s.order.count())
        moveTo(s, face);
}

void PreviewWindow::moveTo(Sign &s, int face)
{
    if (face < 0 || face == s.target)
        return;
    s.target = face;
    if (rollsAsRoll())
        s.motion.rollTo(face, m_clock.elapsed(), msPerFace());
    else
        s.motion.jumpTo(face);
    // The faces next to it are read before they are asked for.
    for (int near = face - 1; near <= face + 1; ++near) {
        if (near >= 0 && near < s.order.count())
            request(s.order.faces().at(near).image);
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

void PreviewWindow::follow(bool restart, bool refilter)
{
    const SignTable &table = m_document.table();
    if (restart) {
        forgetPictures();
        // The selection a new document starts with turns no sign: both
        // start on their start faces.
        const QList<int> rows = m_document.selectedRows();
        m_lastSelectedRow = rows.size() == 1 ? rows.constFirst() : -1;
        m_lastSection = m_document.section();
    }
    const bool split = table.isSplitLayout();
    for (Sign &s : m_signs) {
        const bool shown = s.section == Section::Destinations || split;
        const int oldRow = s.target >= 0 && s.target < s.order.count() ? s.order.faces().at(s.target).row : -1;
        const int oldTarget = s.target;
        s.order = shown ? RollOrder(table, s.section, m_filter) : RollOrder();
        int face = s.order.start();
        if (!restart && oldTarget >= 0) {
            // The same face where it still is; else as near its place as a
            // stop lies.
            // A face clicked in the list stays shown though turning passes
            // it over; a new filter moves on to a face it stops at.
            const int same = s.order.indexOfRow(oldRow);
            if (same >= 0 && (s.order.stopsAt(same) || !refilter)) {
                face = same;
            } else if (!s.order.isEmpty()) {
                const int at = qMin(oldTarget, s.order.count() - 1);
                face = s.order.stopsAt(at) ? at : s.order.next(at);
                if (!s.order.stopsAt(face))
                    face = s.order.previous(at);
                if (!s.order.stopsAt(face))
                    face = -1;
            }
        }
        // A sign whose faces the filter all passes over stays on its face
        // (or its start face): it cannot turn, but it is still shown.
        if (face < 0 && !s.order.isEmpty()) {
            const int same = s.order.indexOfRow(oldRow);
            face = same >= 0 ? same : qMax(0, RollOrder(table, s.section).start());
        }
        const bool sameFace = !restart && face == oldTarget;
        s.target = face;
        if (!sameFace || restart)
            s.motion.jumpTo(qMax(face, 0));
        s.label->setVisible(shown);
        s.up->setVisible(shown);
        s.down->setVisible(shown);
        if (face >= 0)
            request(s.order.faces().at(face).image);
    }
    const QString background = backgroundName();
    if (!background.isEmpty())
        request(background);
    showFaceText();
    layoutChanged();
    readAllFaces();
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
    if (!isVisible() || m_reading.contains(backgroundName()))
        return;
    // The faces on show give the signs their sizes, and with the background
    // the scale of 全体: the others are read at it once it is known.
    for (const Sign &s : m_signs) {
        if (s.target >= 0 && s.target < s.order.count() && m_reading.contains(s.order.faces().at(s.target).image))
            return;
    }
    for (const Sign &s : m_signs) {
        const int count = s.order.count();
        const int from = qBound(0, s.target, qMax(0, count - 1));
        for (int distance = 0; distance < count; ++distance) {
            for (const int face : {from + distance, from - distance}) {
                if (face >= 0 && face < count)
                    request(s.order.faces().at(face).image);
            }
        }
    }
}

void PreviewWindow::followSelection()
{
    const QList<int> rows = m_document.selectedRows();
    const Section onView = m_document.section();
    // The entry selected by showing the other list was not chosen by the
    // user: it turns nothing.
    const bool switched = onView != m_lastSection;
    m_lastSection = onView;
    if (rows.size() != 1 || rows.constFirst() == m_lastSelectedRow) {
        if (switched && rows.size() == 1)
            m_lastSelectedRow = rows.constFirst();
        return;
    }
    m_lastSelectedRow = rows.constFirst();
    if (!switched)
        showRow(m_lastSelectedRow);
}

void PreviewWindow::showRow(int row)
{
    if (!isVisible())
        return;
    Sign &s = sign(m_document.table().effectiveSection(m_document.section()));
    const int face = s.order.indexOfRow(row);
    if (face >= 0)
        moveTo(s, face);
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
        const bool shown = !s.order.isEmpty() && s.target >= 0;
        m_area->setLayerVisible(s.layer, shown);
        if (shown)
            m_area->setLayerRect(s.layer, signBox(s));
        m_area->updateLayer(s.layer);
    }
}

void PreviewWindow::showBackground()
{
    const QString background = backgroundName();
    const bool none = background.isEmpty();
    if (!none)
        request(background);
    const RollFilm::FacePicture *read = none ? nullptr : picture(background);
    const QString shown = read && read->state == RollFilm::State::Picture ? background : QString();
    if (shown == m_backgroundShown && shown.isEmpty() == m_area->background().isNull())
        return;
    m_backgroundShown = shown;
    // The pixmap is made here, on the window's thread.
    m_area->setBackground(shown.isEmpty() ? QPixmap() : QPixmap::fromImage(read->image));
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
        const auto found = m_pictures.constFind(face.image);
        return found == m_pictures.constEnd() ? QSize() : found->size;
    };
    QSize size;
    if (s.target >= 0)
        size = ownSize(s.order.faces().at(s.target));
    for (int i = 0; size.isEmpty() && i < s.order.count(); ++i)
        size = ownSize(s.order.faces().at(i));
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
    if (s.order.isEmpty() || s.target < 0)
        return;
    const qint64 now = m_clock.elapsed();
    const bool smooth = scale != 1 && !s.motion.isRolling(now);
    // Faces flying past in a long roll are not read: they would all be
    // kept, and none of them stays long enough to be seen.
    const bool readPassing = s.motion.facesPerSecond(now) <= maxReadFacesPerSecond;
    RollFilm::paintSign(painter, screen, s.motion.position(now), s.order.count(),
                        [&](QPainter &p, const QRect &faceBox, int index) {
                            paintFace(p, faceBox, s.order.faces().at(index), smooth, readPassing || index == s.target);
                        });
}

void PreviewWindow::paintFace(QPainter &painter, const QRect &box, const RollOrder::Face &face, bool smooth, bool read)
{
    const RollFilm::FacePicture *shown = picture(face.image);
    if (!shown) {
        if (read)
            request(face.image);
        RollFilm::paintBox(painter, box, face.name, RollFilm::State::Loading);
        return;
    }
    if (shown->state != RollFilm::State::Picture) {
        RollFilm::paintBox(painter, box, face.name, shown->state);
        return;
    }
    // Read smaller than it is shown now (the zoom grew): read again, shown
    // as it is meanwhile.
    const QSize own = m_pictures.value(face.image).size;
    const QSize decoded = shown->image.size();
    if (read
        && (decoded.width() + 1 < qMin(box.width(), own.width())
            || decoded.height() + 1 < qMin(box.height(), own.height())))
        request(face.image, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    if (box.size() == shown->image.size())
        painter.drawImage(box.topLeft(), shown->image);
    else
        painter.drawImage(box, shown->image);
}

const RollFilm::FacePicture *PreviewWindow::picture(const QString &storedName) const
{
    const auto found = m_pictures.constFind(storedName);
    return found == m_pictures.constEnd() ? nullptr : &found->picture;
}

void PreviewWindow::request(const QString &storedName, bool sharper)
{
    if (storedName.isEmpty() || m_reading.contains(storedName) || (!sharper && m_pictures.contains(storedName)))
        return;
    // Until the background is read the scale of 全体 is not known; the
    // faces are read once it is (readAllFaces).
    const QString background = backgroundName();
    if (storedName != background && m_reading.contains(background))
        return;
    const QString folder = m_document.dataFolder();
    m_pictureFolder = folder;
    if (folder.isEmpty()) {
        // Nowhere to read from: every picture is missing, at once.
        m_pictures.insert(storedName, {{RollFilm::State::Missing, {}, {}}, {}});
        return;
    }
    m_reading.insert(storedName);
    auto *watcher = new QFutureWatcher<Read>(this);
    const int generation = *m_generation;
    connect(watcher, &QFutureWatcher<Read>::finished, this, [this, watcher, storedName, generation] {
        watcher->deleteLater();
        if (generation != *m_generation)
            return;
        m_reading.remove(storedName);
        if (m_readAgain.remove(storedName)) {
            // Written while it was read: what was read may be the old file.
            request(storedName);
            return;
        }
        const Read read = watcher->result();
        m_pictures.insert(storedName, {read.picture, read.size});
        // A picture read may change a sign's size and the layout's.
        layoutChanged();
        // The background and the faces on show set the scale the others
        // are read at.
        readAllFaces();
    });
    Host &host = m_host;
    const double scale = readingScale(storedName);
    watcher->setFuture(QtConcurrent::run([&host, folder, storedName, scale, generation, now = m_generation] {
        return generation == *now ? readThroughHost(host, folder, storedName, scale) : Read();
    }));
}

void PreviewWindow::readAgain(const QString &path)
{
    const QString written = QFileInfo(path).absoluteFilePath();
    const auto isWritten = [this, &written](const QString &storedName) {
        const QString file = PicturePath::resolve(m_pictureFolder, storedName);
        return !file.isEmpty() && QFileInfo(file).absoluteFilePath() == written;
    };
    QStringList forgotten;
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (isWritten(it.key())) {
            forgotten.append(it.key());
            it = m_pictures.erase(it);
        } else {
            ++it;
        }
    }
    for (const QString &storedName : std::as_const(m_reading)) {
        if (isWritten(storedName))
            m_readAgain.insert(storedName);
    }
    for (const QString &storedName : std::as_const(forgotten))
        request(storedName);
    if (!forgotten.isEmpty())
        layoutChanged();
}

void PreviewWindow::forgetPictures()
{
    ++*m_generation;
    m_pictures.clear();
    m_reading.clear();
    m_readAgain.clear();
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
    m_backgroundShown.clear();
    m_area->setBackground(QPixmap());
    m_frameTimer.stop();
    QWidget::closeEvent(event);
}

QRect PreviewWindow::placeBeside(const QRect &screen, const QRect &mainWindow, const QList<QRect> &kept,
                                 const QSize &size)
{
    // Within the screen where it fits; from its top-left corner where not.
    const auto place = [&](int x, int y) {
        const auto within
            = [](int at, int length, int first, int room) { return qMax(first, qMin(at, first + room - length)); };
        return QRect(within(x, size.width(), screen.left(), screen.width()),
                     within(y, size.height(), screen.top(), screen.height()), size.width(), size.height());
    };
    const auto hidden = [&kept](const QRect &at) {
        qint64 area = 0;
        for (const QRect &each : kept) {
            const QRect covered = at & each;
            area += qint64(covered.width()) * covered.height();
        }
        return area;
    };
    const int right = mainWindow.right() + 1;
    const int left = mainWindow.left() - size.width();
    // Beside the main window, level with it, right then left; then
    // wherever it hides least: at either side or the screen's edges, level
    // with the main window, below or above it, or at the screen's top or
    // bottom.
    QList<QRect> places{place(right, mainWindow.top()), place(left, mainWindow.top())};
    for (const int x : {right, left, screen.right() + 1 - size.width(), screen.left()}) {
        for (const int y : {mainWindow.top(), mainWindow.bottom() + 1, mainWindow.top() - size.height(), screen.top(),
                            screen.bottom() + 1 - size.height()})
            places.append(place(x, y));
    }
    QRect best = places.constFirst();
    qint64 least = hidden(best);
    for (const QRect &each : std::as_const(places)) {
        const qint64 area = hidden(each);
        if (area < least) {
            best = each;
            least = area;
        }
    }
    return best;
}
