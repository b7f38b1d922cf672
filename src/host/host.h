#pragma once

#include "host/picturestore.h"

#include <QString>
#include <QStringList>
#include <algorithm>

#include <functional>
#include <memory>
#include <optional>

class QImage;
class QMimeData;

// Everything the windows take from the desktop: the two file choosers, the
// question and notice boxes, picture loading and the store of the pictures
// read, and ending the process. Tests put a scripted fake in its place.
class Host
{
public:
    // The data-file chooser (sign data files), the picture chooser, and the
    // chooser of the PNG a sign's whole film is written to.
    enum class Chooser { DataFile, Picture, Film };

    virtual ~Host();

    // Shows the chooser for opening, starting in startFolder; the chosen
    // full path, or nothing when the user cancelled.
    std::optional<QString> showOpen(Chooser chooser, const QString &startFolder);
    // Shows the chooser for saving, starting where it last started.
    std::optional<QString> showSave(Chooser chooser);

    // A picture chosen with the picture chooser, placed for a document
    // whose data folder is dataFolder (see PicturePlacement): where it lies
    // and the table item that names it. Nothing when cancelled, or when it
    // cannot be stored there (the user is told).
    struct ChosenPicture
    {
        QString path;
        QString storedName;
    };
    std::optional<ChosenPicture> choosePicture(const QString &startFolder, const QString &dataFolder);

    // What a chooser remembers between uses: the full path of its last
    // choice, offered again when it opens; empty at start.
    QString rememberedPath(Chooser chooser) const;
    void forget(Chooser chooser);
    // Leaves the chooser as a choice of path would (a file named on the
    // command line).
    void takeChoice(Chooser chooser, const QString &path);

    // The folder of the last choice made with either chooser, and the
    // working folder before any: where a chooser starts "here".
    QString currentFolder() const { return m_currentFolder; }

    // Yes/No with the question icon; true on Yes. Yes is the default button,
    // except where Enter should not destroy anything (replacing a file).
    enum class Preset { Yes, No };
    virtual bool ask(const QString &text, const QString &title, Preset preset = Preset::Yes) = 0;
    // OK only, no icon, the application's title.
    virtual void notify(const QString &text) = 0;

    // The desktop's question before unsaved changes would be dropped: save
    // them, drop them, or cancel the command. Save is the default, Esc cancels.
    enum class SaveAnswer { Save, Discard, Cancel };
    virtual SaveAnswer askToSave() = 0;

    // A question answered by one of a few buttons (captions as given, with
    // their access letters) or キャンセル: the index of the answer, or
    // nothing when cancelled (Esc cancels). preset is the default button.
    // With an escape answer there is no キャンセル: Esc gives that answer.
    virtual std::optional<int> choose(const QString &text, const QString &title, const QStringList &answers, int preset,
                                      int escape = -1)
        = 0;

    // The desktop's colour chooser, starting at initial ("#rrggbb"); the
    // colour chosen in that form, or nothing when the user cancelled.
    virtual std::optional<QString> chooseColour(const QString &initial, const QString &title) = 0;

    // Loads the picture a table names ("\name.ext") from the data folder;
    // false when there is none to show. A picture that is missing, leads
    // outside the folder or is no regular file leaves problem empty; one
    // that is there but does not read as a picture (cut short, too large,
    // a format without a reader) sets it to what the user is told
    // (PictureReader::unreadable). Called from worker threads too, several
    // at once.
    virtual bool loadPicture(const QString &folder, const QString &storedName, QImage *picture,
                             QString *problem = nullptr)
        = 0;

    // The desktop's clipboard, shared with other programs: what is put there
    // (the host takes it) stays to be pasted, here or elsewhere, until
    // something else takes its place. What it holds now, or nothing.
    virtual void putOnClipboard(QMimeData *data) = 0;
    virtual const QMimeData *clipboardData() const = 0;
    // Run whenever what the clipboard holds changes, by this program or
    // another; set by the window that offers pasting.
    std::function<void()> clipboardChanged;

    // Ends the process without saving anything.
    virtual void quit() = 0;

    // The pictures every window takes, read through readPicture on worker
    // threads and shared.
    PictureStore &pictures() { return *m_pictures; }

    // Every file the editor writes into a data folder (a picture copied in,
    // a face made, a film) is told here with its full path, so that the
    // pictures read from it are read again.
    void pictureWritten(const QString &path) { m_pictures->fileWritten(path); }

    // The data-file and film choosers' filters in the toolkit's form.
    static QString filter(Chooser chooser);

    static constexpr const char *applicationTitle = "makuedit";

protected:
    enum class Mode { Open, Save };

    explicit Host(const QString &workingFolder);
    // A host copied keeps a store of its own: its reads are its own
    // reader's. Copying over a host lets its reads end first.
    Host(const Host &other);
    Host &operator=(const Host &other);
    void setCurrentFolder(const QString &folder) { m_currentFolder = folder; }

    // Shows the dialog and returns the chosen full path, nothing on cancel.
    // An empty start folder means the current folder.
    virtual std::optional<QString> runChooser(Chooser chooser, Mode mode, const QString &startFolder,
                                              const QString &rememberedPath)
        = 0;

    // How the store reads a picture: through loadPicture, brought to scale
    // afterwards. Runs on worker threads, several at once; a host that
    // overrides it lets the store's reads end before it goes
    // (PictureStore::waitForReads).
    virtual PictureStore::Picture readPicture(const QString &folder, const QString &storedName,
                                              const PictureStore::Scale &scale);
    // How the store reads a picture's headers (its size, before any picture
    // is decoded); on worker threads too. By default through loadPicture,
    // for a host that knows no headers: the picture is read to learn them.
    virtual PictureStore::Header readPictureHeader(const QString &folder, const QString &storedName);

private:
    struct ChooserState
    {
        QString rememberedPath;
        QString startFolder;
    };

    std::optional<QString> show(Chooser chooser, Mode mode);
    ChooserState &state(Chooser chooser)
    {
        return chooser == Chooser::DataFile ? m_dataFile : chooser == Chooser::Picture ? m_picture : m_film;
    }
    const ChooserState &state(Chooser chooser) const
    {
        return chooser == Chooser::DataFile ? m_dataFile : chooser == Chooser::Picture ? m_picture : m_film;
    }

    ChooserState m_dataFile;
    ChooserState m_picture;
    ChooserState m_film;
    QString m_currentFolder;
    std::unique_ptr<PictureStore> m_pictures;
};
