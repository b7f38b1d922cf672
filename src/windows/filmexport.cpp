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
    return run(host, document, document.section());
}

bool FilmExport::runAsking(Host &host, const Document &document)
{
    const SignTable &table = document.table();
    if (!table.isSplitLayout())
        return run(host, document, Section::Destinations);
    const QList<Section> sections{Section::Types, Section::Destinations};
    const std::optional<int> chosen
        = host.choose(QStringLiteral("どちらの幕を書き出しますか？"), QStringLiteral("幕の書き出し"),
                      {QStringLiteral("種別(&T)"), QStringLiteral("行先(&D)")},
                      int(sections.indexOf(table.effectiveSection(document.section()))));
    if (!chosen)
        return false;
    return run(host, document, sections.value(*chosen, Section::Destinations));
}

bool FilmExport::run(Host &host, const Document &document, Section section)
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
    section = table.effectiveSection(section);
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
    const QString word = sectionWord(section);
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
