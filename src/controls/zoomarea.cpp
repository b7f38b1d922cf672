#include "controls/zoomarea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

ZoomArea::ZoomArea(QWidget *parent) : QAbstractScrollArea(parent)
{
    // The viewport starts at the area's corner: a picture pixel at (x, y)
    // at 100 % lies at (x, y) of the area too.
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The area paints every pixel itself.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_areaColour = palette().color(QPalette::Mid);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    m_extent = computeExtent();
}

void ZoomArea::setBackground(const QPixmap &background)
{
    m_background = background;
    m_scaledBackground = QPixmap();
    relayout(true);
    viewport()->update();
}

void ZoomArea::setAreaColour(const QColor &colour)
{
    m_areaColour = colour;
    viewport()->update();
}

int ZoomArea::addLayer(const QRect &rect, const QColor &colour)
{
    Layer layer;
    layer.rect = rect;
    layer.colour = colour;
    m_layers.push_back(layer);
    relayout(true);
    viewport()->update();
    return int(m_layers.size()) - 1;
}

void ZoomArea::setLayerRect(int layer, const QRect &rect)
{
    Layer &changed = m_layers.at(size_t(layer));
    if (changed.rect == rect)
        return;
    const QRect before = changed.rect;
    const bool resized = changed.rect.size() != rect.size();
    changed.rect = rect;
    if (resized)
        changed.scaled = QPixmap();
    const Zoom zoom = m_zoom;
    if (resized || computeExtent() != m_extent)
        relayout(resized);
    if (m_zoom != zoom) {
        viewport()->update();
    } else if (changed.visible) {
        // Only where the layer was and where it is now.
        viewport()->update(toViewport(before));
        viewport()->update(toViewport(rect));
    }
    emit viewChanged();
}

void ZoomArea::setLayerPosition(int layer, QPoint position)
{
    setLayerRect(layer, QRect(position, layerRect(layer).size()));
}

void ZoomArea::setLayerPixmap(int layer, const QPixmap &pixmap)
{
    Layer &changed = m_layers.at(size_t(layer));
    changed.pixmap = pixmap;
    changed.scaled = QPixmap();
    updateLayer(layer);
}

void ZoomArea::setLayerPainter(int layer, LayerPainter painter)
{
    m_layers.at(size_t(layer)).painter = std::move(painter);
    updateLayer(layer);
}

void ZoomArea::setLayerVisible(int layer, bool visible)
{
    Layer &changed = m_layers.at(size_t(layer));
    if (changed.visible == visible)
        return;
    changed.visible = visible;
    if (!visible && m_picked == layer)
        m_picked = -1;
    relayout(true);
    viewport()->update();
    emit viewChanged();
}

void ZoomArea::setLayerMovable(int layer, bool movable)
{
    m_layers.at(size_t(layer)).movable = movable;
}

void ZoomArea::updateLayer(int layer)
{
    if (m_layers.at(size_t(layer)).visible)
        viewport()->update(toViewport(layerRect(layer)));
}

void ZoomArea::setPickedLayer(int layer)
{
    if (layer == m_picked)
        return;
    const int before = m_picked;
    m_picked = layer;
    if (before >= 0)
        updateLayer(before);
    if (layer >= 0)
        updateLayer(layer);
}

void ZoomArea::setZoom(Zoom::Choice choice)
{
    // Otherwise the picture pixel in the middle of the view stays there.
    const QPoint middle(viewport()->width() / 2, viewport()->height() / 2);
    const QPoint kept = toPicture(middle);
    const bool changed = choice != m_choice;
    m_choice = choice;
    relayout(true);
    if (choice != Zoom::Fit) {
        const QPoint now = toViewport(kept);
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + now.x() - middle.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() + now.y() - middle.y());
    }
    viewport()->update();
    emit viewChanged();
    if (changed)
        emit zoomChanged(choice);
}

Zoom::Choice ZoomArea::defaultZoom() const
{
    return Zoom::defaultFor(computeExtent().size(), maximumViewportSize());
}

QPoint ZoomArea::toViewport(QPoint picture) const
{
    return m_zoom.toScreen(picture) - scrolled();
}

QRect ZoomArea::toViewport(const QRect &picture) const
{
    return m_zoom.toScreen(picture).translated(-scrolled());
}

QPoint ZoomArea::toPicture(QPoint viewport) const
{
    return m_zoom.toPicture(viewport + scrolled());
}

QPoint ZoomArea::scrolled() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QRect ZoomArea::computeExtent() const
{
    QRect extent(0, 0, 1, 1);
    if (!m_background.isNull())
        extent |= QRect(QPoint(), m_background.size());
    for (const Layer &layer : m_layers) {
        if (layer.visible && !layer.rect.isEmpty())
            extent |= layer.rect;
    }
    return extent;
}

void ZoomArea::relayout(bool refit)
{
    if (m_relayingOut)
        return;
    m_relayingOut = true;
    const QRect extent = computeExtent();
    // 全体 fits the whole of what there is to see, the background and every
    // layer on it, as it stands when the zoom is chosen, the area sized or
    // a picture changed; a layer moving does not change the scale under
    // the user's hand.
    if (refit || m_fitted.isEmpty())
        m_fitted = extent.size();
    const Zoom zoom(m_choice, m_fitted, maximumViewportSize());
    const bool rescaled = zoom != m_zoom;
    m_zoom = zoom;
    m_extent = extent;
    if (rescaled)
        rescale();

    // Picture pixel (0, 0) is at scroll position (0, 0), and the ranges
    // reach as far left and up as the extent does. The view is what the
    // scroll bars the content needs leave of the room (the viewport itself
    // follows them only later).
    const QRect content = m_zoom.toScreen(m_extent);
    const QSize room = maximumViewportSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool across = content.width() > room.width();
    bool down = content.height() > room.height();
    across = across || (down && content.width() > room.width() - bar);
    down = down || (across && content.height() > room.height() - bar);
    const QSize view = room - QSize(down ? bar : 0, across ? bar : 0);
    // Content that fits is all shown, moved no more than it must be to
    // show it all: a layer dragged a little past the background's edge
    // does not make the picture jump.
    const auto setRange = [](QScrollBar *scrollBar, int first, int length, int viewLength) {
        const int last = first + length - viewLength;
        if (length <= viewLength) {
            const int value = qBound(last, scrollBar->value(), first);
            scrollBar->setRange(value, value);
        } else {
            scrollBar->setRange(first, last);
        }
        scrollBar->setPageStep(viewLength);
    };
    setRange(horizontalScrollBar(), content.left(), content.width(), view.width());
    setRange(verticalScrollBar(), content.top(), content.height(), view.height());
    if (refit && m_choice == Zoom::Fit) {
        // All of it is in view from its top-left corner.
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    }
    m_relayingOut = false;
}

QPixmap ZoomArea::scaledPixmap(const QPixmap &pixmap) const
{
    if (pixmap.isNull() || m_zoom.scale() == 1.0)
        return pixmap;
    const QSize size = m_zoom.toScreen(pixmap.size());
    // Smooth scaling costs by the pixels it reads: a full-HD picture fitted
    // into a small area is first thinned out to twice the size it is shown
    // at, which smooth scaling then brings down without visible loss.
    if (size.width() * 2 < pixmap.width() && size.height() * 2 < pixmap.height()) {
        return pixmap.scaled(size * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ZoomArea::rescale()
{
    // Scaled again when next painted, once for the zoom.
    m_scaledBackground = QPixmap();
    for (Layer &layer : m_layers)
        layer.scaled = QPixmap();
}

int ZoomArea::layerAt(QPoint viewport) const
{
    for (int i = layerCount() - 1; i >= 0; --i) {
        const Layer &layer = m_layers.at(size_t(i));
        if (layer.visible && toViewport(layer.rect).contains(viewport))
            return i;
    }
    return -1;
}

void ZoomArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    painter.fillRect(exposed, m_areaColour);

    // Only the exposed part of each picture is drawn, from pixmaps scaled
    // once for the zoom.
    const auto drawPart = [&painter, &exposed](const QRect &screen, const QPixmap &pixmap) {
        const QRect target = screen & exposed;
        if (!target.isEmpty())
            painter.drawPixmap(target, pixmap, target.translated(-screen.topLeft()));
    };
    if (!m_background.isNull()) {
        if (m_scaledBackground.isNull())
            m_scaledBackground = scaledPixmap(m_background);
        drawPart(toViewport(QRect(QPoint(), m_background.size())), m_scaledBackground);
    }
    for (int i = 0; i < layerCount(); ++i) {
        Layer &layer = m_layers.at(size_t(i));
        const QRect screen = toViewport(layer.rect);
        if (!layer.visible || !screen.intersects(exposed))
            continue;
        if (layer.painter) {
            painter.save();
            painter.setClipRect(screen & exposed);
            layer.painter(painter, screen, m_zoom.scale());
            painter.restore();
        } else if (!layer.pixmap.isNull()) {
            if (layer.scaled.isNull())
                layer.scaled = scaledPixmap(layer.pixmap);
            drawPart(screen, layer.scaled);
        } else {
            painter.fillRect(screen & exposed, layer.colour);
        }
        if (i == m_picked && hasFocus()) {
            // The picked layer, which the arrow keys move, is outlined
            // inside its own rectangle, light and dark to show on any picture.
            const QRect frame = screen.adjusted(0, 0, -1, -1);
            painter.setPen(QPen(Qt::white, 1));
            painter.drawRect(frame);
            painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
            painter.drawRect(frame);
        }
    }
    if (hasFocus()) {
        // The area's own focus frame, round the inside of its view, as the
        // style draws it round a list.
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = viewport()->rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void ZoomArea::updateFocusFrame()
{
    // The edges of the view, where the frame is drawn.
    const QRect view = viewport()->rect();
    const int edge = focusFrameWidth;
    QRegion edges(view);
    edges -= view.adjusted(edge, edge, -edge, -edge);
    viewport()->update(edges);
}

void ZoomArea::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const Zoom before = m_zoom;
    // Scroll bars coming and going resize the viewport, not the room the
    // picture is fitted into.
    const bool resized = maximumViewportSize() != m_room;
    m_room = maximumViewportSize();
    relayout(resized);
    if (m_zoom != before)
        viewport()->update();
    emit viewChanged();
}

void ZoomArea::scrollContentsBy(int dx, int dy)
{
    viewport()->scroll(dx, dy);
    // The frame scrolled with the picture; it belongs at the edges.
    if (hasFocus())
        viewport()->update();
    emit viewChanged();
}

void ZoomArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Only a movable layer is picked and takes the arrow keys; a click on
    // another is told all the same.
    const int layer = layerAt(event->position().toPoint());
    const bool movable = layer >= 0 && m_layers.at(size_t(layer)).movable;
    setPickedLayer(movable ? layer : -1);
    if (layer < 0)
        return;
    emit layerPicked(layer);
    if (movable) {
        m_dragged = layer;
        m_pressedAt = event->position().toPoint();
        m_dragStart = layerRect(layer).topLeft();
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
}

void ZoomArea::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragged < 0)
        return;
    // Measured from where the drag began, so that whole picture pixels are
    // never lost to rounding on the way.
    const QPoint position = m_dragStart + m_zoom.pictureDistance(event->position().toPoint() - m_pressedAt);
    if (position != layerRect(m_dragged).topLeft())
        emit layerDragged(m_dragged, position);
}

void ZoomArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragged >= 0) {
        m_dragged = -1;
        viewport()->unsetCursor();
    }
}

void ZoomArea::keyPressEvent(QKeyEvent *event)
{
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: break;
    }
    if (m_picked >= 0 && (dx != 0 || dy != 0)) {
        emit layerNudged(m_picked, dx, dy, event->modifiers());
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ZoomArea::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    updateFocusFrame();
    if (m_picked >= 0)
        updateLayer(m_picked);
}

void ZoomArea::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    updateFocusFrame();
    if (m_picked >= 0)
        updateLayer(m_picked);
}
