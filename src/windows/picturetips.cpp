#include "windows/picturetips.h"

#include "host/host.h"
#include "host/picturepath.h"

#include <QImage>

const PictureTips::Tip &PictureTips::tip(const QString &dataFolder, const QString &storedName)
{
    if (dataFolder != m_dataFolder) {
        m_pictures.clear();
        m_dataFolder = dataFolder;
    }
    const auto cached = m_pictures.constFind(storedName);
    if (cached != m_pictures.constEnd())
        return *cached;

    QImage image;
    if (m_host.loadPicture(dataFolder, storedName, &image)) {
        if (image.width() > maxSize.width() || image.height() > maxSize.height())
            image = image.scaled(maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return *m_pictures.insert(storedName, {QPixmap::fromImage(std::move(image)), QString()});
    }
    // Without a data folder there is nowhere to look; otherwise tell a file
    // that is not there from one that would not read.
    if (dataFolder.isEmpty())
        m_missing.text
            = QStringLiteral("画像はデータファイルと同じフォルダから読みます（保存するか開いたあとに表示します）");
    else if (PicturePath::resolve(dataFolder, storedName).isEmpty())
        m_missing.text = QStringLiteral("画像が見つかりません：") + storedName;
    else
        m_missing.text = QStringLiteral("画像を読み込めません：") + storedName;
    return m_missing;
}
