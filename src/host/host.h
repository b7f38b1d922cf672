#pragma once

#include <QString>

#include <optional>

class QImage;

// Everything the windows take from the desktop: the two file choosers, the
// question and notice boxes, picture loading, file names and the current
// folder, and ending the process. Tests put a scripted fake in its place.
class Host
{
public:
    // fopen chooses sign data files, gopen pictures.
    enum class Chooser { DataFile, Picture };

    virtual ~Host() = default;

    // What each chooser keeps between uses: the full path of its last choice
    // and the folder it starts in. Both start empty.
    QString fileName(Chooser chooser) const;
    void setFileName(Chooser chooser, const QString &path);
    QString startFolder(Chooser chooser) const;
    void setStartFolder(Chooser chooser, const QString &folder);

    // False when the user cancelled. After a choice the chooser remembers the
    // path and the current folder is the chosen file's folder.
    bool showOpen(Chooser chooser);
    bool showSave(Chooser chooser);
    // Leaves the chooser as if the user had chosen path (a file named on the
    // command line).
    void takeChoice(Chooser chooser, const QString &path);

    // Yes/No with Yes the default and the question icon; true on Yes.
    virtual bool ask(const QString &text, const QString &title) = 0;
    // OK only, no icon, the application's title.
    virtual void notify(const QString &text) = 0;

    // Loads the picture a table names ("\name.ext") from the data folder;
    // false when it is missing, leads outside the folder or cannot be read.
    virtual bool loadPicture(const QString &folder, const QString &storedName, QImage *picture) = 0;

    QString bareFileName(const QString &path) const;
    virtual QString currentFolder() const = 0;

    // Ends the process without saving anything.
    virtual void quit() = 0;

    // The chooser's filter in the toolkit's form; empty for all files.
    static QString filter(Chooser chooser);

    static constexpr const char *applicationTitle = "makuedit";

protected:
    enum class Mode { Open, Save };

    // Shows the dialog and returns the chosen full path, nothing on cancel.
    virtual std::optional<QString> runChooser(Chooser chooser, Mode mode, const QString &startFolder,
                                              const QString &fileName) = 0;
    virtual void setCurrentFolder(const QString &folder) = 0;

private:
    struct ChooserState
    {
        QString fileName;
        QString startFolder;
    };

    bool show(Chooser chooser, Mode mode);
    ChooserState &state(Chooser chooser) { return chooser == Chooser::DataFile ? m_fopen : m_gopen; }
    const ChooserState &state(Chooser chooser) const
    {
        return chooser == Chooser::DataFile ? m_fopen : m_gopen;
    }

    ChooserState m_fopen;
    ChooserState m_gopen;
};
