#include "preview/rollfilm.h"

#include "faces/facefile.h"
#include "faces/facefonts.h"
#include "host/picturereader.h"
#include "signdata/madtfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QTextStream>

#include <cmath>
#include <map>

namespace {

const QColor boxColour(0xd3, 0xd3, 0xd3);
const QColor boxLineColour(0x9a, 0x9a, 0x9a);
const QColor gapColour(0x40, 0x40, 0x40);

QSize mostCommonSize(const QList<RollFilm::FacePicture> &pictures)
{
    std::map<std::pair<int, int>, int> counts;
    QSize best(400, 100);
    int bestCount = 0;
    for (const RollFilm::FacePicture &picture : pictures) {
        if (picture.state != RollFilm::State::Picture)
            continue;
        const int count = ++counts[{picture.image.width(), picture.image.height()}];
        if (count > bestCount) {
            bestCount = count;
            best = picture.image.size();
        }
    }
    return best;
}

} // namespace

QString RollFilm::stateText(State state)
{
    switch (state) {
    case State::Missing: return QStringLiteral("画像がありません");
    case State::Unreadable: return QStringLiteral("画像を読めません");
    case State::Loading: return QStringLiteral("読み込み中…");
    case State::Picture: break;
    }
    return {};
}

void RollFilm::paintBox(QPainter &painter, const QRect &box, const QString &name, State state)
{
    painter.save();
    painter.fillRect(box, boxColour);
    painter.setPen(boxLineColour);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.setClipRect(box, Qt::IntersectClip);
    QFont font = painter.font();
    const QString family = FaceFonts::defaultFamily();
    if (!family.isEmpty())
        font.setFamily(family);
    // Two lines in the box's height, the longer one narrower than the box.
    const QString text = stateText(state);
    int pixels = qMax(6, box.height() * 3 / 8);
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    const int widest = qMax(metrics.horizontalAdvance(name), metrics.horizontalAdvance(text));
    if (widest > box.width() * 9 / 10 && widest > 0)
        pixels = qMax(6, pixels * box.width() * 9 / 10 / widest);
    font.setPixelSize(pixels);
    painter.setFont(font);
    const QRect upper(box.left(), box.top(), box.width(), box.height() / 2);
    const QRect lower(box.left(), box.top() + box.height() / 2, box.width(), box.height() - box.height() / 2);
    painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, name);
    painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

void RollFilm::paintFace(QPainter &painter, const QRect &box, const QString &name, const FacePicture &picture)
{
    if (picture.state != State::Picture)
        paintBox(painter, box, name, picture.state);
    else if (box.size() == picture.image.size())
        painter.drawImage(box.topLeft(), picture.image);
    else
        painter.drawImage(box, picture.image);
}

void RollFilm::paintSign(QPainter &painter, const QRect &box, double place, int faceCount, const FacePainter &paintFace)
{
    if (faceCount <= 0 || box.isEmpty())
        return;
    place = qBound(0.0, place, double(faceCount - 1));
    const int face = int(std::floor(place));
    const double part = place - face;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    const int shift = int(std::lround(part * box.height()));
    paintFace(painter, box.translated(0, -shift), face);
    if (shift > 0 && face + 1 < faceCount)
        paintFace(painter, box.translated(0, box.height() - shift), face + 1);
    painter.restore();
}

RollFilm::Film RollFilm::render(const RollOrder &order, PictureStore &store, const QString &folder)
{
    Film film;
    // Each picture read once, however many faces name it (the blank template).
    QHash<QString, int> readAt;
    QStringList names;
    QList<int> pictureOf;
    for (const RollOrder::Face &face : order.faces()) {
        const auto found = readAt.constFind(face.image);
        if (found != readAt.constEnd()) {
            pictureOf.append(*found);
            continue;
        }
        readAt.insert(face.image, int(names.size()));
        pictureOf.append(int(names.size()));
        names.append(face.image);
    }
    // All asked for first, so that they are read side by side: most of the
    // time goes into decoding.
    std::vector<PictureStore::Handle> held;
    held.reserve(size_t(names.size()));
    for (const QString &name : std::as_const(names))
        held.push_back(store.hold(folder, name));
    QList<FacePicture> pictures;
    pictures.reserve(names.size());
    for (PictureStore::Handle &handle : held)
        pictures.append(handle.wait());
    const QSize boxSize = mostCommonSize(pictures);

    qint64 width = 0;
    qint64 height = 0;
    for (int i = 0; i < order.count(); ++i) {
        const FacePicture &picture = pictures.at(pictureOf.at(i));
        const QSize size = picture.state == State::Picture ? picture.image.size() : boxSize;
        if (i > 0)
            height += GapHeight;
        film.places.append(QRect(QPoint(0, int(qMin<qint64>(height, INT_MAX))), size));
        width = qMax<qint64>(width, size.width());
        height += size.height();
    }
    if (width * height > MaxFilmPixels || height > INT_MAX / 4) {
        film.places.clear();
        film.error = QStringLiteral("幕をつないだ画像が大きすぎます（%1×%2）").arg(width).arg(height);
        return film;
    }
    film.image = QImage(int(width), int(height), QImage::Format_RGB32);
    if (film.image.isNull()) {
        film.places.clear();
        film.error = QStringLiteral("幕をつないだ画像（%1×%2）を作るメモリが足りません").arg(width).arg(height);
        return film;
    }
    film.image.fill(gapColour);
    QPainter painter(&film.image);
    for (int i = 0; i < order.count(); ++i) {
        const RollOrder::Face &face = order.faces().at(i);
        const FacePicture &picture = pictures.at(pictureOf.at(i));
        paintFace(painter, film.places.at(i), face.name, picture);
        if (picture.state == State::Picture)
            continue;
        film.problems.append({face.row,
                              picture.state == State::Missing
                                  ? QStringLiteral("幕「%1」の画像「%2」がありません").arg(face.name, face.image)
                                  : QStringLiteral("幕「%1」の%2").arg(face.name, picture.problem)});
    }
    return film;
}

int RollFilm::run(const QString &path, Section section, const QString &output, QTextStream &out, QTextStream &err)
{
    const auto fail = [&](const QString &problem) {
        err << QCoreApplication::applicationName() << ": " << problem << '\n';
        err.flush();
        return 2;
    };
    if (!output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return fail(QStringLiteral("書き出すファイル「%1」の名前は .png で終わるようにしてください").arg(output));

    SignTable table;
    MadtFile::Layout layout;
    if (!MadtFile::readForCommand(path, table, layout, out))
        return 2;
    QString error;
    if (section == Section::Types && !table.isSplitLayout())
        return fail(QStringLiteral("「%1」は単体表示のデータなので、種別の幕はありません").arg(path));
    const RollOrder order(table, section);
    const QString sectionName = sectionWord(section);
    if (order.isEmpty())
        return fail(QStringLiteral("「%1」には%2の幕がありません").arg(path, sectionName));

    const QString folder = QFileInfo(path).absolutePath();
    const Film film = [&] {
        // The grey boxes and their lines tell what did not read, in Japanese.
        const PictureReader::QuietLibraries quiet;
        PictureStore store(PictureStore::readFile);
        return render(order, store, folder);
    }();
    if (film.image.isNull())
        return fail(film.error);
    for (const Problem &problem : film.problems)
        out << path << ':' << layout.rowLines.value(problem.row, layout.endLine) << ": " << problem.text << '\n';
    if (!FaceFile::write(film.image, output, &error)) {
        out.flush();
        return fail(error);
    }
    out << QStringLiteral("「%1」に%2の幕 %3 枚を書き出しました（%4×%5）")
               .arg(output, sectionName)
               .arg(order.count())
               .arg(film.image.width())
               .arg(film.image.height())
        << '\n';
    out.flush();
    return film.problems.isEmpty() ? 0 : 1;
}
