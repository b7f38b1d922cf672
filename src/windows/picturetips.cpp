#include "windows/picturetips.h"

#include "host/host.h"
#include "host/picturepath.h"
#include "signdata/cp932.h"

#include <QFileInfo>

PictureTips::Rendered PictureTips::render(Host &host, const QString &dataFolder, const QString &storedName)
{
    Rendered rendered;
    QImage image;
    QString problem;
    if (host.loadPicture(dataFolder, storedName, &image, &problem)) {
        if (image.width() > maxSize.width() || image.height() > maxSize.height())
            image = image.scaled(maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        rendered.picture = std::move(image);
        rendered.path = PicturePath::resolve(dataFolder, storedName);
        return rendered;
    }
    // Without a data folder there is nowhere to look; otherwise tell a file
    // that is not there from one that does not read, and why.
    if (dataFolder.isEmpty())
        rendered.text
            = QStringLiteral("画像はデータファイルと同じフォルダから読みます（保存するか開いたあとに表示します）");
    else if (problem.isEmpty())
        rendered.text = QStringLiteral("画像が見つかりません：") + storedName;
    else
        rendered.text = problem;
    return rendered;
}

std::optional<PictureTips::Tip> PictureTips::cached(const QString &dataFolder, const QString &storedName)
{
    if (dataFolder != m_dataFolder) {
        m_pictures.clear();
        m_dataFolder = dataFolder;
    }
    const auto found = m_pictures.constFind(storedName);
    if (found == m_pictures.constEnd())
        return std::nullopt;
    return found->tip;
}

PictureTips::Tip PictureTips::keep(const QString &dataFolder, const QString &storedName, Rendered rendered)
{
    if (rendered.picture.isNull())
        return {QPixmap(), rendered.text};
    // Handed over, not copied.
    Tip tip{QPixmap::fromImage(std::move(rendered.picture)), QString()};
    if (dataFolder == m_dataFolder)
        m_pictures.insert(storedName, {tip, rendered.path});
    return tip;
}

namespace {

// A path as a name that differs from it in case or in the form of a
// character would find it.
QString looseForm(const QString &path)
{
    return Cp932::windowsForm(QFileInfo(path).absoluteFilePath()).toCaseFolded();
}

} // namespace

void PictureTips::forget(const QString &path)
{
    const QString written = looseForm(path);
    m_pictures.removeIf(
        [&written](const QHash<QString, Kept>::iterator &kept) { return looseForm(kept->path) == written; });
}
