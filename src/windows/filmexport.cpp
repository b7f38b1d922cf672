#include "windows/filmexport.h"

#include "editor/document.h"
#include "faces/facefile.h"
#include "host/host.h"
#include "preview/rollfilm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

bool FilmExport::run(Host &host, const Document &document)
{
    const std::optional<QString> chosen = host.showSave(Host::Chooser::Film);
    if (!chosen)
        return false;
    QString path = *chosen;
    // The chooser asked about the name it was given; a name given the
    // ending here is asked about here.
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        path += QLatin1String(".png");
        if (QFileInfo::exists(path)
            && !host.ask(QStringLiteral("「%1」はすでにあります。置き換えますか？").arg(QDir::toNativeSeparators(path)),
                         QStringLiteral("幕の書き出し"), Host::Preset::No))
            return false;
    }

    const SignTable &table = document.table();
    const Section section = table.effectiveSection(document.section());
    const RollOrder order(table, section);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RollFilm::Film film = RollFilm::render(order, host.pictures(), document.dataFolder());
    QString error = film.error;
    const bool written = !film.image.isNull() && FaceFile::write(film.image, path, &error);
    QApplication::restoreOverrideCursor();
    if (!written) {
        host.notify(error);
        return false;
    }
    host.pictureWritten(QFileInfo(path).absoluteFilePath());
    const QString word = section == Section::Types ? QStringLiteral("種別") : QStringLiteral("行先");
    QString text = QStringLiteral("「%1」に%2の幕 %3 枚を書き出しました（%4×%5）。")
                       .arg(QDir::toNativeSeparators(path), word)
                       .arg(order.count())
                       .arg(film.image.width())
                       .arg(film.image.height());
    if (!film.problems.isEmpty())
        text
            += QStringLiteral("画像のない幕と読めない幕 %1 枚は、灰色の枠で書き出しました。").arg(film.problems.size());
    host.notify(text);
    return true;
}
