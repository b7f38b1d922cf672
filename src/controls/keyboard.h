#pragma once

#include <functional>

class QAbstractButton;
class QApplication;
class QWidget;

// The keys every window of the editor answers as the desktop's do.
namespace Controls {

// In every window of the application: Enter and Return press the push or
// tool button that has the focus, as the space bar does, the windows laid
// out without a default button included (a button that presses itself on
// Enter, the default of a dialog or question, is left to do so); Shift+F10
// asks the control that has the focus for its menu, as the menu key does.
// Installed once; later calls do nothing.
void installDesktopKeys(QApplication &app);

// Esc, wherever the focus is in window, clicks button: the window's もどる
// or キャンセル, which store nothing.
void bindEscape(QWidget &window, QAbstractButton &button);
// Esc, wherever the focus is in window, does action (a window without such
// a button closes).
void bindEscape(QWidget &window, std::function<void()> action);

} // namespace Controls
