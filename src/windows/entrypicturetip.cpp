/*
 * Shows a tip window of its own with the picture of the List1 row the pointer rests on. The event
 * filter on the list and its viewport decides when to show or hide. show asks the pictureOf
 * callback for the row's picture name and asks m_tips for that name in the data folder; a picture
 * ready at once is shown, otherwise a "reading" line is shown and the name is kept in m_wantedName
 * while m_waiting. arrived, fed by the store's pictureChanged signal, completes that wait, and
 * hide gives up a pending read.
 */
#include "windows/entrypicturetip.h"

#include "host/host.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>

EntryPictureTip::EntryPictureTip(QAbstractItemView &list, Host &host,
                                 std::function<std::optional<QString>(int)> pictureOf,
                                 std::function<QString()> dataFolder)
    : QObject(&list),
      m_list(list),
      m_host(host),
      m_pictureOf(std::move(pictureOf)),
      m_dataFolder(std::move(dataFolder)),
      m_tips(host.pictures())
{
    connect(&host.pictures(), &PictureStore::pictureChanged, this, &EntryPictureTip::arrived);
    // Mouse tracking sends MouseMove without a pressed button, so the tip can leave as soon as the
    // pointer crosses to another row.
    list.viewport()->installEventFilter(this);
    list.viewport()->setMouseTracking(true);
    // The list itself is watched as well, because key presses, hiding and focus loss reach the
    // list and not its viewport.
    list.installEventFilter(this);
}

bool EntryPictureTip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list.viewport()) {
        switch (event->type()) {
        case QEvent::ToolTip: {
            const auto *help = static_cast<QHelpEvent *>(event);
            show(help->pos(), help->globalPos());
            // Returning true keeps the view's own tooltip from showing beside this one.
            return true;
        }
        // Over empty space indexAt gives row -1, which never equals a shown m_index, so moving
        // below the last row hides the tip too.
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

EntryPictureTip::~EntryPictureTip() = default;

void EntryPictureTip::show(const QPoint &viewportPos, const QPoint &globalPos)
{
    const int index = m_list.indexAt(viewportPos).row();
    // Empty space and an end marker, for which the callback answers nothing, both hide the tip.
    const std::optional<QString> picture = index < 0 ? std::nullopt : m_pictureOf(index);
    if (!picture) {
        hide();
        return;
    }
    if (!m_tip) {
        // Created on the first show and kept; the Qt::ToolTip flag makes it a separate top-level
        // window above the list's window.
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
    // Moving to another entry gives up the read still pending for the previous one; when the same
    // picture is wanted again, its read is kept.
    if (m_waiting && m_wantedName != *picture)
        m_tips.dropUnshown(m_wantedName);
    m_waiting = false;
    // Without a data folder there is nowhere to look.
    if (folder.isEmpty()) {
        showTip({QPixmap(),
                 QStringLiteral("画像はデータファイルと同じフォルダから読みます（保存するか開いたあとに表示します）")});
        return;
    }
    if (!m_tips.hold(folder, *picture).isReading()) {
        showTip(m_tips.tip(*picture));
        return;
    }
    showTip({QPixmap(), QStringLiteral("読み込み中…")});
    m_wantedName = *picture;
    m_waiting = true;
}

void EntryPictureTip::arrived(const QString &fileKey)
{
    if (!m_waiting)
        return;
    // pictureChanged comes for any file the store reads, so only the wanted file, once it is no
    // longer being read, replaces the reading line.
    const PictureStore::Handle &wanted = m_tips.hold(m_dataFolder(), m_wantedName);
    if (wanted.fileKey() != fileKey || wanted.isReading())
        return;
    m_waiting = false;
    showTip(m_tips.tip(m_wantedName));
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
    // Example: with a screen area from x 0 to 1919, a tip 300 wide and the pointer at x 1800, x
    // becomes 1802 and is clamped to 1619; a tip that would pass the bottom goes above the pointer
    // instead, never above the top.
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
    // A read still pending when the tip leaves is no longer wanted, so it is dropped.
    if (m_waiting)
        m_tips.dropUnshown(m_wantedName);
    m_waiting = false;
}
