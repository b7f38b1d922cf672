#include "controls/keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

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
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, &button, &QAbstractButton::click);
}

} // namespace Controls
