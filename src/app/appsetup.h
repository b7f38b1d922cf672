#pragma once

#include <functional>

class QApplication;
class QIcon;
class QCoreApplication;
class QWidget;

// Name, version and Qt's Japanese texts, for the command-line answers that
// need no display.
void setUpCommandLineApplication(QCoreApplication &app);

// Keeps Qt's word that XDG_RUNTIME_DIR is not set (as under cron or
// runuser) off the terminal from now on; every other message goes where it
// went. A command-line run never uses that folder, and prints its own
// lines alone.
void quietMissingRuntimeFolder();

// What the editor sets on the application before its first window: the
// name and the Japanese font the windows are laid out for; Qt's Japanese
// texts and the icon follow once the first window has been painted.
void setUpApplication(QApplication &app);

// The application's icon: the installed theme icon, else the one built in.
QIcon applicationIcon();

// Runs run once the shown window is on the screen (first exposed), where the
// desktop has put it: a box it shows then stands centred over the window,
// not in a corner of the screen.
void runWhenOnScreen(QWidget &window, std::function<void()> run);
