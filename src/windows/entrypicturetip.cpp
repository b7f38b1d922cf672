#include "windows/entrypicturetip.h"

#include "host/host.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QtConcurrent/QtConcurrentRun>

EntryPictureTip::EntryPictureTip(QAbstractItemView &list, Host &host,
                                 std::function<std::optional<QString>(int)> pictureOf,
                                 std::function<QString()> dataFolder)
    : QObject(&list),
      m_list(list),
      m_host(host),
      m_pictureOf(std::move(pictureOf)),
      m_dataFolder(std::move(dataFolder))
{
    connect(&m_reading, &QFutureWatcher<PictureTips::Rendered>::finished, this, &EntryPictureTip::rendered);
    host.addPictureWrittenListener(this, [this](const QString &path) {
        m_tips.forget(path);
        // A read under way may have read the file before it was written.
        if (m_reading.isRunning())
            m_readingFolder.clear();
    });
    list.viewport()->installEventFilter(this);
    list.viewport()->setMouseTracking(true);
    list.installEventFilter(this);
}

bool EntryPictureTip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list.viewport()) {
        switch (event->type()) {
        case QEvent::ToolTip: {
            const auto *help = static_cast<QHelpEvent *>(event);
            show(help->pos(), help->globalPos());
            return true;
        }
        case QEvent::MouseMove:
            // The tip belongs to the entry it was shown for.
            if (m_tip && m_tip->isVisible()
                && m_list.indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).row() != m_index)
                hide();
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::DragEnter: hide(); break;
        default: break;
        }
    } else if (watched == &m_list
               && (event->type() == QEvent::KeyPress || event->type() == QEvent::Hide
                   || event->type() == QEvent::FocusOut)) {
        hide();
    }
    return QObject::eventFilter(watched, event);
}

EntryPictureTip::~EntryPictureTip()
{
    m_host.removePictureWrittenListeners(this);
    // A read under way finishes before the host it reads through goes.
    m_reading.waitForFinished();
}

void EntryPictureTip::show(const QPoint &viewportPos, const QPoint &globalPos)
{
    const int index = m_list.indexAt(viewportPos).row();
    const std::optional<QString> picture = index < 0 ? std::nullopt : m_pictureOf(index);
    if (!picture) {
        hide();
        return;
    }
    if (!m_tip) {
        m_tip = new QLabel(m_list.window(), Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
        m_tip->setObjectName(QStringLiteral("pictureTip"));
        m_tip->setPalette(QToolTip::palette());
        m_tip->setForegroundRole(QPalette::ToolTipText);
        m_tip->setBackgroundRole(QPalette::ToolTipBase);
        m_tip->setFont(QToolTip::font());
        // A picture's name is shown as it is, never read as markup.
        m_tip->setTextFormat(Qt::PlainText);
        m_tip->setFrameShape(QFrame::Box);
        m_tip->setMargin(2);
    }
    m_index = index;
    m_globalPos = globalPos;
    const QString folder = m_dataFolder();
    if (const std::optional<PictureTips::Tip> kept = m_tips.cached(folder, *picture)) {
        m_waiting = false;
        showTip(*kept);
        return;
    }
    showTip({QPixmap(), QStringLiteral("読み込み中…")});
    m_wantedFolder = folder;
    m_wantedName = *picture;
    m_waiting = true;
    // One read at a time: a read under way for another picture ends unseen,
    // and the wanted one starts then (rendered()).
    if (!m_reading.isRunning())
        startReading(folder, *picture);
}

void EntryPictureTip::startReading(const QString &folder, const QString &name)
{
    m_readingFolder = folder;
    m_readingName = name;
    Host &host = m_host;
    m_reading.setFuture(QtConcurrent::run([&host, folder, name] { return PictureTips::render(host, folder, name); }));
}

void EntryPictureTip::rendered()
{
    if (!m_waiting)
        return; // the pointer moved on: the read is dropped
    if (m_wantedFolder == m_readingFolder && m_wantedName == m_readingName) {
        m_waiting = false;
        showTip(m_tips.keep(m_readingFolder, m_readingName, m_reading.result()));
        return;
    }
    startReading(m_wantedFolder, m_wantedName);
}

void EntryPictureTip::showTip(const PictureTips::Tip &tip)
{
    if (tip.picture.isNull()) {
        m_tip->setPixmap(QPixmap());
        m_tip->setText(tip.text);
    } else {
        m_tip->setPixmap(tip.picture);
    }
    m_tip->adjustSize();
    // Below and right of the pointer, as Qt's own tips, kept on the screen.
    const QPoint globalPos = m_globalPos;
    QPoint pos = globalPos + QPoint(2, 16);
    if (const QScreen *screen = m_list.screen()) {
        const QRect area = screen->availableGeometry();
        pos.setX(qBound(area.left(), pos.x(), qMax(area.left(), area.right() - m_tip->width())));
        if (pos.y() + m_tip->height() > area.bottom())
            pos.setY(qMax(area.top(), globalPos.y() - 4 - m_tip->height()));
    }
    m_tip->move(pos);
    m_tip->show();
}

void EntryPictureTip::hide()
{
    if (m_tip)
        m_tip->hide();
    m_index = -1;
    m_waiting = false;
}
