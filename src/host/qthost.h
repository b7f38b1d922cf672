#pragma once

#include "host.h"

class QCoreApplication;

// The host on the desktop: Qt's file dialog and message boxes, QImageReader
// for pictures, the process's working directory.
class QtHost : public Host
{
public:
    bool ask(const QString &text, const QString &title) override;
    void notify(const QString &text) override;
    bool loadPicture(const QString &folder, const QString &storedName, QImage *picture) override;
    QString currentFolder() const override;
    void quit() override;

    // Reads a picture file, refusing one too large to decode safely.
    static bool readPicture(const QString &path, QImage *picture);

    // Qt's own Japanese texts for the standard dialogs and buttons, whatever
    // the system's language.
    static void installJapanese(QCoreApplication &app);

protected:
    std::optional<QString> runChooser(Chooser chooser, Mode mode, const QString &startFolder,
                                      const QString &fileName) override;
    void setCurrentFolder(const QString &folder) override;
};
