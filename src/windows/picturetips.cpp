#include "windows/picturetips.h"

#include "host/host.h"
#include "host/picturepath.h"

PictureTips::Rendered PictureTips::render(Host &host, const QString &dataFolder, const QString &storedName)
{
    Rendered rendered;
    QImage image;
    if (host.loadPicture(dataFolder, storedName, &image)) {
        if (image.width() > maxSize.width() || image.height() > maxSize.height())
            image = image.scaled(maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        rendered.picture = std::move(image);
        return rendered;
    }
    // Without a data folder there is nowhere to look; otherwise tell a file
    // that is not there from one that would not read.
    if (dataFolder.isEmpty())
        rendered.text
            = QStringLiteral("画像はデータファイルと同じフォルダから読みます（保存するか開いたあとに表示します）");
    else if (PicturePath::resolve(dataFolder, storedName).isEmpty())
        rendered.text = QStringLiteral("画像が見つかりません：") + storedName;
    else
        rendered.text = QStringLiteral("画像を読み込めません：") + storedName;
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
    return *found;
}

PictureTips::Tip PictureTips::keep(const QString &dataFolder, const QString &storedName, Rendered rendered)
{
    if (rendered.picture.isNull())
        return {QPixmap(), rendered.text};
    // Handed over, not copied.
    Tip tip{QPixmap::fromImage(std::move(rendered.picture)), QString()};
    if (dataFolder == m_dataFolder)
        m_pictures.insert(storedName, tip);
    return tip;
}
