#include "host/pictureplacement.h"

#include "host/host.h"
#include "host/picturepath.h"
#include "signdata/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace {

const QString copyTitle = QStringLiteral("画像のコピー");

enum class Copy { Done, Kept, Failed };

bool sameBytes(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        if (first.read(1 << 16) != second.read(1 << 16))
            return false;
    }
    return true;
}

// Copies the picture into the folder under its own name. A different file
// of that name there is replaced only when the user says so.
Copy copyInto(Host &host, const QString &path, const QString &folder, QString *target, QString *problem)
{
    const QFileInfo source(path);
    *target = QDir(folder).filePath(source.fileName());
    const QFileInfo existing(*target);
    if (existing.exists()) {
        // Compared only with a regular file: opening a pipe of that name
        // would never end.
        if (!existing.isFile()) {
            *problem = QStringLiteral("データフォルダに同じ名前の、画像ファイルでないもの（フォルダなど）があるので"
                                      "コピーできません");
            return Copy::Failed;
        }
        if (existing.canonicalFilePath() == source.canonicalFilePath() || sameBytes(path, *target))
            return Copy::Done;
        if (!host.ask(QStringLiteral("データフォルダには「%1」という別の画像がすでにあります。"
                                     "コピーする画像で置き換えますか？")
                          .arg(source.fileName()),
                      copyTitle, Host::Preset::No))
            return Copy::Kept;
    }
    // Each failure is told with the errno of the call that failed, taken
    // before anything else can change it.
    QFile in(path);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("画像を読めないのでコピーできません（%1）")
                       .arg(FileError::reason(errno, FileError::Access::Read, in));
        return Copy::Failed;
    }
    // Written whole or not at all: a picture of the data folder is never
    // left half replaced.
    QSaveFile out(*target);
    const auto cannotCopy = [&out](int cause) {
        return QStringLiteral("データフォルダにコピーできません（%1）")
            .arg(FileError::reason(cause, FileError::Access::Write, out));
    };
    errno = 0;
    if (!out.open(QIODevice::WriteOnly)) {
        *problem = cannotCopy(errno);
        return Copy::Failed;
    }
    for (;;) {
        errno = 0;
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty()) {
            if (in.error() == QFileDevice::NoError)
                break;
            *problem = QStringLiteral("画像を読めないのでコピーできません（%1）")
                           .arg(FileError::reason(errno, FileError::Access::Read, in));
            out.cancelWriting();
            return Copy::Failed;
        }
        errno = 0;
        if (out.write(chunk) != chunk.size()) {
            *problem = cannotCopy(errno);
            out.cancelWriting();
            return Copy::Failed;
        }
    }
    errno = 0;
    if (!out.commit()) {
        *problem = cannotCopy(errno);
        return Copy::Failed;
    }
    host.pictureWritten(*target);
    return Copy::Done;
}

// Each picture placed, or the reason it was left out; kept marks the ones
// the user left out by keeping another picture of the same name.
struct Outcome
{
    std::optional<PicturePlacement::Placed> placed;
    QString problem;
    bool kept = false;
};

QList<Outcome> placeEach(Host &host, const QStringList &paths, const QString &dataFolder)
{
    QList<Outcome> outcomes(paths.size());
    QList<qsizetype> outside;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString &path = paths.at(i);
        QString &problem = outcomes[i].problem;
        // A pipe, a device or a socket is no picture, and copying one would
        // never end.
        const QFileInfo info(path);
        if (info.exists() && !info.isFile()) {
            problem = QStringLiteral("画像ファイルではありません");
            continue;
        }
        std::optional<QString> name = PicturePath::nameInside(path, dataFolder, &problem);
        if (!name && problem.isEmpty()) {
            name = PicturePath::storedName(path, &problem);
            // Only an existing file outside a data folder can be copied in.
            if (name && !dataFolder.isEmpty() && info.isFile())
                outside.append(i);
        }
        if (name)
            outcomes[i].placed = PicturePlacement::Placed{path, *name};
    }
    if (outside.isEmpty())
        return outcomes;

    const QString folder = QDir::toNativeSeparators(dataFolder);
    const QString what = outside.size() == 1
        ? QStringLiteral("画像「%1」").arg(QFileInfo(paths.at(outside.first())).fileName())
        : QStringLiteral("%1個の画像").arg(outside.size());
    const QString question = QStringLiteral("%1はデータフォルダの外にあります。データフォルダ「%2」にコピーしますか？\n"
                                            "コピーしないときは、画像をデータフォルダに入れるまで表示されません。")
                                 .arg(what, folder);
    if (!host.ask(question, copyTitle))
        return outcomes;
    for (const qsizetype i : std::as_const(outside)) {
        Outcome &outcome = outcomes[i];
        QString target;
        switch (copyInto(host, paths.at(i), dataFolder, &target, &outcome.problem)) {
        case Copy::Done: outcome.placed->path = target; break;
        case Copy::Kept:
            outcome.placed.reset();
            outcome.kept = true;
            outcome.problem = QStringLiteral("データフォルダの同じ名前の別の画像を残しました");
            break;
        case Copy::Failed: outcome.placed.reset(); break;
        }
    }
    return outcomes;
}

} // namespace

QList<std::optional<PicturePlacement::Placed>>
PicturePlacement::placeAll(Host &host, const QStringList &paths, const QString &dataFolder, QStringList *refused)
{
    QList<std::optional<Placed>> placed;
    const QList<Outcome> outcomes = placeEach(host, paths, dataFolder);
    for (qsizetype i = 0; i < outcomes.size(); ++i) {
        placed.append(outcomes.at(i).placed);
        if (!outcomes.at(i).placed)
            refused->append(QFileInfo(paths.at(i)).fileName() + QStringLiteral("：") + outcomes.at(i).problem);
    }
    return placed;
}

std::optional<PicturePlacement::Placed> PicturePlacement::place(Host &host, const QString &path,
                                                                const QString &dataFolder)
{
    const Outcome outcome = placeEach(host, {path}, dataFolder).constFirst();
    if (outcome.kept)
        host.notify(QStringLiteral("データフォルダの「%1」はそのままにしました。画像は変えていません")
                        .arg(QFileInfo(path).fileName()));
    else if (!outcome.placed)
        host.notify(outcome.problem);
    return outcome.placed;
}
