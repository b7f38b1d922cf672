#pragma once

#include "windows/picturetips.h"

#include <QObject>

#include <functional>
#include <optional>

class Host;
class QLabel;
class QAbstractItemView;

// The picture tip of List1: resting the pointer on an entry shows its
// picture (or why there is none) in a tip window of its own, which leaves
// when the pointer moves to another entry, leaves the list, or a key is
// pressed there. A picture not yet read is read by the host's picture store
// off the window's thread, with a line saying so until it is ready; a read
// no longer wanted (the pointer moved on) is dropped. A file the editor
// writes is read again by the store, and the tip waits for it.
class EntryPictureTip : public QObject
{
public:
    // pictureOf answers the stored picture name of the entry at a view
    // index, or nothing for an end marker; dataFolder where to find it.
    EntryPictureTip(QAbstractItemView &list, Host &host, std::function<std::optional<QString>(int)> pictureOf,
                    std::function<QString()> dataFolder);
    ~EntryPictureTip() override;

    void hide();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(const QPoint &viewportPos, const QPoint &globalPos);
    void showTip(const PictureTips::Tip &tip);
    void arrived(const QString &fileKey);

    QAbstractItemView &m_list;
    Host &m_host;
    std::function<std::optional<QString>(int)> m_pictureOf;
    std::function<QString()> m_dataFolder;
    PictureTips m_tips;
    QLabel *m_tip = nullptr; // a tip window of its own, kept for reuse
    int m_index = -1; // the view index it shows
    QPoint m_globalPos; // where the pointer rested
    // The picture the tip on show waits for, while m_waiting.
    QString m_wantedName;
    bool m_waiting = false;
};
