#include "controls/zoomarea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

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
    relayout();
    rescale();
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
    relayout();
    viewport()->update();
    return int(m_layers.size()) - 1;
}

void ZoomArea::setLayerRect(int layer, const QRect &rect)
{
    Layer &changed = m_layers.at(size_t(layer));
    if (changed.rect == rect)
        return;
    const QRect before = toViewport(changed.rect);
    const bool resized = changed.rect.size() != rect.size();
    changed.rect = rect;
    if (resized)
        changed.scaled = scaledPixmap(changed.pixmap);
    if (computeExtent() != m_extent || (m_choice == Zoom::Fit && m_background.isNull())) {
        relayout();
        viewport()->update();
    } else if (changed.visible) {
        // Only where the layer was and where it is now.
        viewport()->update(before);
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
    changed.scaled = scaledPixmap(pixmap);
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
    relayout();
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
    // The picture pixel in the middle of the view stays in the middle.
    const QPoint middle(viewport()->width() / 2, viewport()->height() / 2);
    const QPoint kept = toPicture(middle);
    const bool changed = choice != m_choice;
    m_choice = choice;
    relayout();
    const QPoint now = toViewport(kept);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + now.x() - middle.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + now.y() - middle.y());
    viewport()->update();
    emit viewChanged();
    if (changed)
        emit zoomChanged(choice);
}

Zoom::Choice ZoomArea::defaultZoom() const
{
    if (m_background.isNull())
        return Zoom::Actual;
    return Zoom::defaultFor(m_background.size(), maximumViewportSize());
}

QPoint ZoomArea::toViewport(QPoint picture) const
{
    return m_zoom.toScreen(picture) - m_zoom.toScreen(m_extent.topLeft())
        - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QRect ZoomArea::toViewport(const QRect &picture) const
{
    return m_zoom.toScreen(picture).translated(-m_zoom.toScreen(m_extent.topLeft())
                                               - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

QPoint ZoomArea::toPicture(QPoint viewport) const
{
    return m_zoom.toPicture(viewport + m_zoom.toScreen(m_extent.topLeft())
                            + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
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

void ZoomArea::relayout()
{
    if (m_relayingOut)
        return;
    m_relayingOut = true;
    const QRect extent = computeExtent();
    const QSize full = maximumViewportSize();
    const QSize fitted = m_background.isNull() ? extent.size() : m_background.size();
    Zoom zoom(m_choice, fitted, full);
    if (m_choice == Zoom::Fit) {
        // Layers beyond the background bring scroll bars, which take room
        // from the view: the background is fitted into what is left.
        const QRect onScreen = zoom.toScreen(extent);
        if (onScreen.width() > full.width() || onScreen.height() > full.height()) {
            const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
            zoom = Zoom(Zoom::Fit, fitted, full - QSize(bar, bar));
        }
    }
    const QPoint originBefore = m_zoom.toScreen(m_extent.topLeft());
    const bool rescaled = zoom != m_zoom;
    m_zoom = zoom;
    m_extent = extent;
    if (rescaled)
        rescale();

    // Showing or hiding a scroll bar resizes the viewport: the ranges are
    // worked out again until they agree with it.
    const QRect content = m_zoom.toScreen(m_extent);
    for (int round = 0; round < 3; ++round) {
        const QSize view = viewport()->size();
        horizontalScrollBar()->setRange(0, qMax(0, content.width() - view.width()));
        horizontalScrollBar()->setPageStep(view.width());
        verticalScrollBar()->setRange(0, qMax(0, content.height() - view.height()));
        verticalScrollBar()->setPageStep(view.height());
        if (viewport()->size() == view)
            break;
    }
    // An extent grown left or up keeps the picture where it stood on
    // screen: a sign dragged past the background's edge does not jerk.
    if (!rescaled) {
        const QPoint shift = originBefore - content.topLeft();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + shift.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() + shift.y());
    }
    m_relayingOut = false;
}

QPixmap ZoomArea::scaledPixmap(const QPixmap &pixmap) const
{
    if (pixmap.isNull() || m_zoom.scale() == 1.0)
        return pixmap;
    return pixmap.scaled(m_zoom.toScreen(pixmap.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ZoomArea::rescale()
{
    m_scaledBackground = scaledPixmap(m_background);
    for (Layer &layer : m_layers)
        layer.scaled = scaledPixmap(layer.pixmap);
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
    if (!m_scaledBackground.isNull())
        drawPart(toViewport(QRect(QPoint(), m_background.size())), m_scaledBackground);
    for (int i = 0; i < layerCount(); ++i) {
        const Layer &layer = m_layers.at(size_t(i));
        const QRect screen = toViewport(layer.rect);
        if (!layer.visible || !screen.intersects(exposed))
            continue;
        if (layer.painter) {
            painter.save();
            painter.setClipRect(screen & exposed);
            layer.painter(painter, screen, m_zoom.scale());
            painter.restore();
        } else if (!layer.scaled.isNull()) {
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
}

void ZoomArea::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const Zoom before = m_zoom;
    relayout();
    if (m_zoom != before)
        viewport()->update();
    emit viewChanged();
}

void ZoomArea::scrollContentsBy(int dx, int dy)
{
    viewport()->scroll(dx, dy);
    emit viewChanged();
}

void ZoomArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int layer = layerAt(event->position().toPoint());
    setPickedLayer(layer);
    if (layer < 0)
        return;
    emit layerPicked(layer);
    if (m_layers.at(size_t(layer)).movable) {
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
    if (m_picked >= 0)
        updateLayer(m_picked);
}

void ZoomArea::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (m_picked >= 0)
        updateLayer(m_picked);
}
