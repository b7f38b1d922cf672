#include "faces/facerenderer.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// The outlines are taken at one size and scaled, so that how a glyph is
// hinted never depends on the face's size.
constexpr int outlinePixels = 200;

// The glyph whose outline sets the height of a line: an ideograph fills
// the font's em box, so every face of a sign gets text of one height
// whatever its characters.
const QString heightReference = QStringLiteral("国");

// Parts of the text area's height: the line above, the gap, the second line.
constexpr qreal mainLinePart = 0.64;
constexpr qreal gapPart = 0.06;

// How much a family without a bold face is thickened, in all, across a
// stroke of the outlines: as much as the desktop's font library thickens
// such glyphs on the screen (a 24th of the em).
constexpr qreal emboldening = outlinePixels / 24.0;

// A short name is spread over this part of the width, as roll signs letter
// it (均等割り): evenly spaced characters rather than a tight word.
constexpr qreal spreadPart = 0.75;

// True when bold is asked of a family that has no bold face: its outlines
// are those of the regular one, and are thickened here.
bool needsEmboldening(const FaceStyle &style)
{
    if (!style.bold)
        return false;
    const QStringList styles = QFontDatabase::styles(style.family);
    return std::none_of(styles.begin(), styles.end(), [&](const QString &name) {
        return QFontDatabase::weight(style.family, name) >= QFont::DemiBold;
    });
}

QFont outlineFont(const FaceStyle &style)
{
    QFont font(style.family);
    font.setPixelSize(outlinePixels);
    font.setBold(style.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

// The outlines of a text, with the stroke that thickens them when the
// family has no bold face; bounds reach as far as the stroke does, half
// its width beyond the outlines on every side.
struct Outline
{
    QPainterPath path;
    QPainterPath stroke;
    QRectF bounds;

    Outline(const QString &text, const QFont &font, bool embolden)
    {
        path.addText(0, 0, font, text);
        if (embolden) {
            QPainterPathStroker stroker;
            stroker.setWidth(emboldening);
            stroker.setJoinStyle(Qt::RoundJoin);
            stroke = stroker.createStroke(path);
        }
        const qreal grow = embolden ? emboldening / 2 : 0;
        bounds = path.boundingRect().adjusted(-grow, -grow, grow, grow);
    }
    bool isEmpty() const { return path.boundingRect().isEmpty(); }
    void fill(QPainter &painter, const QTransform &transform) const
    {
        painter.fillPath(transform.map(path), painter.brush());
        if (!stroke.isEmpty())
            painter.fillPath(transform.map(stroke), painter.brush());
    }
};

// The characters a reader sees, blanks left out: a name typed with blanks
// to spread it is spread the same.
QStringList charactersOf(const QString &text)
{
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end >= 0; end = finder.toNextBoundary()) {
        const QString character = text.mid(start, end - start);
        if (!character.trimmed().isEmpty())
            characters.append(character);
        start = end;
    }
    return characters;
}

void drawLine(QPainter &painter, const QString &text, const QRectF &box, const QFont &font, bool embolden, bool spread)
{
    const Outline whole(text, font, embolden);
    if (whole.isEmpty() || box.isEmpty())
        return;
    // The height reference is thickened alike, so that the faces of a sign
    // keep one height.
    const QRectF ink = whole.bounds;
    const QRectF height = Outline(heightReference, font, embolden).bounds;
    const qreal top = std::min(ink.top(), height.top());
    const qreal bottom = std::max(ink.bottom(), height.bottom());
    const qreal scaleY = box.height() / (bottom - top);

    const QStringList characters = spread ? charactersOf(text) : QStringList();
    const qreal span = box.width() * spreadPart;
    if (characters.size() >= 2 && ink.width() * scaleY < span) {
        // Each character at its own shape, the rest of the span shared out
        // evenly between them.
        QList<Outline> outlines;
        qreal inkWidth = 0;
        for (const QString &character : characters) {
            outlines.append(Outline(character, font, embolden));
            inkWidth += outlines.constLast().bounds.width() * scaleY;
        }
        const qreal space = std::max<qreal>(0, (span - inkWidth) / qreal(characters.size() - 1));
        qreal x = box.center().x() - std::min(span, inkWidth + space * qreal(characters.size() - 1)) / 2;
        for (const Outline &outline : std::as_const(outlines)) {
            QTransform transform;
            transform.translate(x - outline.bounds.left() * scaleY, box.top() - top * scaleY);
            transform.scale(scaleY, scaleY);
            outline.fill(painter, transform);
            x += outline.bounds.width() * scaleY + space;
        }
        return;
    }
    // Squeezed to the width when too long, never stretched.
    const qreal scaleX = std::min(scaleY, box.width() / ink.width());
    QTransform transform;
    transform.translate(box.center().x() - ink.center().x() * scaleX, box.top() - top * scaleY);
    transform.scale(scaleX, scaleY);
    whole.fill(painter, transform);
}

} // namespace

QRect FaceRenderer::textArea(const QSize &size)
{
    const int margin = std::max(1, int(std::lround(std::min(size.width(), size.height()) * 0.08)));
    return QRect(QPoint(0, 0), size).adjusted(margin, margin, -margin, -margin);
}

QImage FaceRenderer::plain(const QSize &size, const QColor &colour)
{
    if (!FaceStyle::sizeProblem(size).isEmpty())
        return {};
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

QImage FaceRenderer::render(const FaceText &text, const FaceStyle &style)
{
    QImage picture = plain(style.size, style.background);
    if (picture.isNull())
        return picture;
    const QString line = text.line.trimmed();
    const QString subLine = text.subLine.trimmed();
    if (line.isEmpty() && subLine.isEmpty())
        return picture;

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.foreground);
    const QFont font = outlineFont(style);
    const bool embolden = needsEmboldening(style);
    // Kept half a pixel inside the area, so that the edges' smoothing
    // stays inside too.
    const QRectF area = QRectF(textArea(style.size)).adjusted(0.5, 0.5, -0.5, -0.5);
    if (subLine.isEmpty() || line.isEmpty()) {
        drawLine(painter, line.isEmpty() ? subLine : line, area, font, embolden, !line.isEmpty());
    } else {
        const qreal mainHeight = area.height() * mainLinePart;
        const qreal subTop = area.top() + area.height() * (mainLinePart + gapPart);
        // The name is spread; its Latin line under it is a word, kept whole.
        drawLine(painter, line, QRectF(area.left(), area.top(), area.width(), mainHeight), font, embolden, true);
        drawLine(painter, subLine, QRectF(area.left(), subTop, area.width(), area.bottom() - subTop), font, embolden,
                 false);
    }
    return picture;
}
