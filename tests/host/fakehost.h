#pragma once

#include "host/host.h"

#include <QList>
#include <QMimeData>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

// A host that answers from a script and records what the windows asked.
class FakeHost : public Host
{
public:
    struct ChooserCall
    {
        Chooser chooser;
        bool save;
        QString startFolder;
        QString fileName;
    };
    struct Question
    {
        QString text;
        QString title;
        Preset preset = Preset::Yes;
    };

    FakeHost() : Host(QStringLiteral("/start")) { }
    // The picture store reads through the scripts below.
    ~FakeHost() override { pictures().waitForReads(); }
    FakeHost(FakeHost &&) = default;
    FakeHost &operator=(FakeHost &&) = default;

    // Where a real chooser would have moved the current folder.
    void moveTo(const QString &folder) { setCurrentFolder(folder); }

    // Answers, taken in order; an empty script cancels choosers and says No.
    std::deque<std::optional<QString>> choices;
    std::deque<bool> answers;
    // Answers to the question before unsaved changes are dropped; an empty
    // script cancels.
    std::deque<SaveAnswer> saveAnswers;
    int saveQuestions = 0;
    // Answers to the questions with buttons of their own (choose), by
    // index; an empty script cancels. The questions asked, with their answers.
    std::deque<std::optional<int>> picks;
    struct Choice
    {
        QString text;
        QString title;
        QStringList answers;
        int preset = 0;
        int escape = -1;
    };
    QList<Choice> choiceQuestions;
    // Colours chosen, in order; an empty script cancels the chooser.
    std::deque<std::optional<QString>> colours;
    QStringList colourTitles;

    QList<ChooserCall> chooserCalls;
    QList<Question> questions;
    QStringList notices;
    QStringList pictureRequests;
    int quitCount = 0;

    // Run while a question or notice would stand on the screen.
    std::function<void()> whileShowingBox;

    // How pictures load; by default none can.
    std::function<bool(const QString &folder, const QString &storedName, QImage *picture)> pictureLoader;
    // Or, where no loader is set, how they load with what the user is told
    // of one that is there but does not read (see Host::loadPicture).
    std::function<bool(const QString &folder, const QString &storedName, QImage *picture, QString *problem)>
        pictureReader;

    // How the headers of pictures read, where set (the picture is never
    // decoded, and no picture request is recorded); else from the picture
    // loaded as above.
    std::function<PictureStore::Header(const QString &folder, const QString &storedName)> pictureHeaders;

    bool ask(const QString &text, const QString &title, Preset preset = Preset::Yes) override
    {
        questions.append({text, title, preset});
        if (whileShowingBox)
            whileShowingBox();
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void notify(const QString &text) override
    {
        notices.append(text);
        if (whileShowingBox)
            whileShowingBox();
    }

    std::optional<QString> chooseColour(const QString &, const QString &title) override
    {
        colourTitles.append(title);
        if (colours.empty())
            return std::nullopt;
        const std::optional<QString> colour = colours.front();
        colours.pop_front();
        return colour;
    }

    SaveAnswer askToSave() override
    {
        ++saveQuestions;
        if (saveAnswers.empty())
            return SaveAnswer::Cancel;
        const SaveAnswer answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }

    std::optional<int> choose(const QString &text, const QString &title, const QStringList &answers, int preset,
                              int escape) override
    {
        choiceQuestions.append({text, title, answers, preset, escape});
        if (whileShowingBox)
            whileShowingBox();
        if (picks.empty())
            return std::nullopt;
        const std::optional<int> pick = picks.front();
        picks.pop_front();
        return pick;
    }

    bool loadPicture(const QString &dataFolder, const QString &storedName, QImage *picture,
                     QString *problem = nullptr) override
    {
        // Pictures are read on worker threads, several at once; the record
        // is kept one at a time, the loader runs side by side.
        static QMutex mutex;
        {
            const QMutexLocker locker(&mutex);
            pictureRequests.append(storedName);
        }
        if (pictureLoader)
            return pictureLoader(dataFolder, storedName, picture);
        return pictureReader && pictureReader(dataFolder, storedName, picture, problem);
    }

    // The clipboard as a value; putting something there tells the window,
    // as a copy in another program would.
    std::unique_ptr<QMimeData> clipboard;
    void putOnClipboard(QMimeData *data) override
    {
        clipboard.reset(data);
        if (clipboardChanged)
            clipboardChanged();
    }
    const QMimeData *clipboardData() const override { return clipboard.get(); }
    // Text copied in another program.
    void putTextOnClipboard(const QString &text)
    {
        auto *data = new QMimeData;
        data->setText(text);
        putOnClipboard(data);
    }

    void quit() override { ++quitCount; }

protected:
    PictureStore::Header readPictureHeader(const QString &folder, const QString &storedName) override
    {
        return pictureHeaders ? pictureHeaders(folder, storedName) : Host::readPictureHeader(folder, storedName);
    }

    std::optional<QString> runChooser(Chooser chooser, Mode mode, const QString &startFolder,
                                      const QString &rememberedPath) override
    {
        chooserCalls.append({chooser, mode == Mode::Save, startFolder, rememberedPath});
        if (choices.empty())
            return std::nullopt;
        const std::optional<QString> choice = choices.front();
        choices.pop_front();
        return choice;
    }
};
