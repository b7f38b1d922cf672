#pragma once

class QApplication;
class QCoreApplication;

// Name, version and Qt's Japanese texts, for the command-line answers that
// need no display.
void setUpCommandLineApplication(QCoreApplication &app);

// What the editor sets on the application before its first window: the
// name, Qt's Japanese texts and the Japanese font the windows are laid out for.
void setUpApplication(QApplication &app);
