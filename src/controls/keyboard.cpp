#include "controls/keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {

class DesktopKeys final : public QObject
{
public:
    explicit DesktopKeys(QObject *parent) : QObject(parent) { setObjectName(name()); }
    static QString name() { return QStringLiteral("desktopKeys"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<const QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)
            return askForMenu(static_cast<QWidget *>(watched));
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || modifiers != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        auto *button = qobject_cast<QAbstractButton *>(watched);
        // Check boxes and option buttons keep Enter for the window.
        if (!button || !button->hasFocus() || !button->isEnabled()
            || !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)))
            return QObject::eventFilter(watched, event);
        if (auto *push = qobject_cast<QPushButton *>(button); push && (push->autoDefault() || push->isDefault()))
            return QObject::eventFilter(watched, event);
        // A key held down presses once, as the space bar does.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }

private:
    // As the window system asks for the menu key: at the text cursor, or
    // the current item of a list.
    static bool askForMenu(QWidget *widget)
    {
        if (!widget->hasFocus())
            return false;
        const QPoint position = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, position, widget->mapToGlobal(position));
        QCoreApplication::sendEvent(widget, &request);
        return true;
    }
};

// Esc that no control of the window took does the window's own: clicks its
// button or closes it. Taken as the key comes up to the window, not as a
// shortcut: a shortcut would come first and close the window under an open
// drop-down list, whose own Esc only closes the list.
class EscapeKey final : public QObject
{
public:
    EscapeKey(QWidget &window, std::function<void()> action) : QObject(&window), m_action(std::move(action))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<const QKeyEvent *>(event);
            // A drop-down list closed by this Esc passes it on to the window
            // with the focus still in the list: it was the list's.
            const QWidget *focus = QApplication::focusWidget();
            if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
                && !QApplication::activePopupWidget() && (!focus || focus->window() == watched)) {
                if (!key->isAutoRepeat())
                    m_action();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

namespace Controls {

void installDesktopKeys(QApplication &app)
{
    if (app.findChild<QObject *>(DesktopKeys::name(), Qt::FindDirectChildrenOnly))
        return;
    app.installEventFilter(new DesktopKeys(&app));
}

void bindEscape(QWidget &window, QAbstractButton &button)
{
    new EscapeKey(window, [button = QPointer<QAbstractButton>(&button)] {
        if (button && button->isEnabled())
            button->click();
    });
}

void bindEscape(QWidget &window, std::function<void()> action)
{
    new EscapeKey(window, std::move(action));
}

} // namespace Controls
