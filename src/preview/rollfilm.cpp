/*
 * Draws one face as its picture or as a grey box carrying its name and state, and draws a sign
 * partway between two faces by sliding both up inside a clipped box. It also runs the export
 * command. That command checks the output name, reads the table, builds the section's roll order
 * and runs a FilmJob over it. While the job runs, progress goes to a duplicate of stderr and the
 * picture libraries are kept quiet. Afterwards each boxed face is reported against its source
 * line, and the exit status is 0, 1 or 2.
 */
#include "preview/rollfilm.h"

#include "faces/facefonts.h"
#include "host/picturereader.h"
#include "preview/filmjob.h"
#include "signdata/madtfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTextStream>

#include <cmath>

#include <unistd.h>

namespace {

const QColor boxColour(0xd3, 0xd3, 0xd3);
const QColor boxLineColour(0x9a, 0x9a, 0x9a);

} // namespace

QString RollFilm::stateText(State state)
{
    switch (state) {
    case State::Missing: return QStringLiteral("画像がありません");
    case State::Unreadable: return QStringLiteral("画像を読めません");
    case State::Loading: return QStringLiteral("読み込み中…");
    case State::Picture: break;
    }
    // A face in the Picture state has no text, because its picture is drawn instead.
    return {};
}

void RollFilm::paintBox(QPainter &painter, const QRect &box, const QString &name, State state)
{
    painter.save();
    painter.fillRect(box, boxColour);
    painter.setPen(boxLineColour);
    // The outline is shrunk by one pixel so that its right and bottom edges fall inside the box
    // rather than one pixel past it.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    // Text that is still too wide after shrinking is cut off at the box's edge.
    painter.setClipRect(box, Qt::IntersectClip);
    QFont font = painter.font();
    const QString family = FaceFonts::defaultFamily();
    if (!family.isEmpty())
        font.setFamily(family);
    // Two lines in the box's height, the longer one narrower than the box.
    const QString text = stateText(state);
    // The font is sized to fit two lines in the height, with a floor of 6: a 400×100 box gives
    // 100*3/8 = 37 px, so each line fits its 50 px half.
    int pixels = qMax(6, box.height() * 3 / 8);
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    const int widest = qMax(metrics.horizontalAdvance(name), metrics.horizontalAdvance(text));
    // The size is scaled down in proportion to the widest line, evaluated left to right:
    // 37*400*9/10/480 = 27 px for a 480 px line in a 400 px box. The widest > 0 test keeps the
    // division from being by zero.
    if (widest > box.width() * 9 / 10 && widest > 0)
        pixels = qMax(6, pixels * box.width() * 9 / 10 / widest);
    font.setPixelSize(pixels);
    painter.setFont(font);
    const QRect upper(box.left(), box.top(), box.width(), box.height() / 2);
    // The lower half takes whatever height the upper half leaves, so an odd height is not lost:
    // 101 splits into 50 and 51.
    const QRect lower(box.left(), box.top() + box.height() / 2, box.width(), box.height() - box.height() / 2);
    // The name sits on the bottom of the upper half and the state text on the top of the lower
    // half, so the two lines meet at the middle.
    painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, name);
    painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

void RollFilm::paintFace(QPainter &painter, const QRect &box, const QString &name, const FacePicture &picture)
{
    // A picture that already has the box's size is drawn unscaled at the top-left; any other size
    // is scaled into the box.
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
    // Place is clamped to the film. With place 2.5 and a box 100 high, face is 2, part is 0.5 and
    // shift is 50: face 2 is drawn 50 px up and face 3 starts 50 px down.
    place = qBound(0.0, place, double(faceCount - 1));
    const int face = int(std::floor(place));
    const double part = place - face;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    const int shift = int(std::lround(part * box.height()));
    paintFace(painter, box.translated(0, -shift), face);
    // The next face is drawn only when part of it shows; at the last face, the clamp makes part 0.
    if (shift > 0 && face + 1 < faceCount)
        paintFace(painter, box.translated(0, box.height() - shift), face + 1);
    painter.restore();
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
    // On failure this returns 2 without calling fail.
    if (!MadtFile::readForCommand(path, table, layout, out))
        return 2;
    // Only split layouts have a types section.
    if (section == Section::Types && !table.isSplitLayout())
        return fail(QStringLiteral("「%1」は単体表示のデータなので、種別の幕はありません").arg(path));
    const RollOrder order(table, section);
    const QString sectionName = sectionWord(section);
    if (order.isEmpty())
        return fail(QStringLiteral("「%1」には%2の幕がありません").arg(path, sectionName));

    const QString folder = QFileInfo(path).absolutePath();
    FilmJob::Result film;
    {
        // How far it is, on the terminal only: the output stays the same
        // wherever it goes. The pictures' libraries are kept from the
        // terminal meanwhile, so the line goes to a copy of it.
        const int terminal = ::isatty(STDERR_FILENO) ? ::dup(STDERR_FILENO) : -1;
        const auto tell = [terminal](const QString &line) {
            // Without a terminal (-1), progress is not shown.
            if (terminal < 0)
                return;
            const QByteArray bytes = line.toLocal8Bit();
            qsizetype at = 0;
            // write may take fewer bytes than asked, so it is repeated until all are written; it
            // stops on an error or a zero write.
            while (at < bytes.size()) {
                const ssize_t wrote = ::write(terminal, bytes.constData() + at, size_t(bytes.size() - at));
                if (wrote <= 0)
                    break;
                at += wrote;
            }
        };
        // The grey boxes and their lines tell what did not read, in Japanese.
        const PictureReader::QuietLibraries quiet;
        PictureStore store(PictureStore::readFile);
        FilmJob job(order, store, folder, output);
        QObject::connect(&job, &FilmJob::progressed, [&](int written, int total) {
            tell(QStringLiteral("\r幕を書き出しています… %1/%2").arg(written).arg(total));
        });
        film = job.run();
        // A carriage return and an erase-to-end-of-line escape clear the progress line, so the
        // next output starts on a clean line.
        if (!film.places.isEmpty())
            tell(QStringLiteral("\r\x1b[K"));
        // The duplicate descriptor is closed once the job has finished.
        if (terminal >= 0)
            ::close(terminal);
    }
    // No places means no film was made; the reason is in film.error.
    if (film.places.isEmpty())
        return fail(film.error);
    for (const Problem &problem : film.problems)
        out << path << ':' << layout.rowLines.value(problem.row, layout.endLine) << ": " << problem.text << '\n';
    if (!film.written()) {
        // The problems already printed on out are flushed before the failure goes to err.
        out.flush();
        return fail(film.error);
    }
    out << QStringLiteral("「%1」に%2の幕 %3 枚を書き出しました（%4×%5）")
               .arg(output, sectionName)
               .arg(order.count())
               .arg(film.size.width())
               .arg(film.size.height())
        << '\n';
    out.flush();
    return film.problems.isEmpty() ? 0 : 1;
}
