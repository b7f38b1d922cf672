#pragma once

#include "host/host.h"

#include <QObject>

#include <memory>

class QWidget;

// The host on the desktop: Qt's file dialog and message boxes, the disk
// through PictureReader for pictures.
class QtHost : public Host
{
public:
    // The choosers start in the process's working folder.
    QtHost();
    ~QtHost() override;
    QtHost(const QtHost &) = delete;
    QtHost &operator=(const QtHost &) = delete;

    // The window the boxes and choosers stand over when no window of the
    // editor is active (a file named on the command line opens before the
    // main window is); none at first.
    void setDialogParent(QWidget *window) { m_dialogParent = window; }

    bool ask(const QString &text, const QString &title, Preset preset = Preset::Yes) override;
    void notify(const QString &text) override;
    SaveAnswer askToSave() override;
    std::optional<int> choose(const QString &text, const QString &title, const QStringList &answers, int preset,
                              int escape) override;
    std::optional<QString> chooseColour(const QString &initial, const QString &title) override;
    bool loadPicture(const QString &folder, const QString &storedName, QImage *picture,
                     QString *problem = nullptr) override;
    void putOnClipboard(QMimeData *data) override;
    const QMimeData *clipboardData() const override;
    void quit() override;

protected:
    // Decoded at the scale asked for, not scaled afterwards.
    PictureStore::Picture readPicture(const QString &folder, const QString &storedName,
                                      const PictureStore::Scale &scale) override;
    // From the file's headers, nothing decoded.
    PictureStore::Header readPictureHeader(const QString &folder, const QString &storedName) override;
    std::optional<QString> runChooser(Chooser chooser, Mode mode, const QString &startFolder,
                                      const QString &rememberedPath) override;

private:
    // The window that asks: the active one, which stays in front after the
    // box closes; the main window is disabled while the settings dialog asks.
    QWidget *dialogParent() const;

    QWidget *m_dialogParent = nullptr;
    // Where the clipboard's news is heard; it goes with the host.
    QObject m_clipboardWatch;
    // The clipboard's forms the editor reads, as fetched since its last
    // change.
    mutable std::unique_ptr<QMimeData> m_clipboardCopy;
};
