#pragma once

class QApplication;

// What the editor sets on the application before its first window: the
// name, Qt's Japanese texts and the Japanese font the windows are laid out for.
void setUpApplication(QApplication &app);
