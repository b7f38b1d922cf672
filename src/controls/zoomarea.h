#pragma once

#include "controls/zoom.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPixmap>

#include <functional>
#include <vector>

// A picture area that shows a background picture and layers over it (the
// signs) at their places in picture pixels, at a zoom. It scrolls when the
// zoomed picture does not fit, and its scrollable extent holds every layer,
// also one outside the background, so that nothing is ever out of reach;
// beyond the background it shows its own colour. Layers are drawn from
// their pixmaps or, where a user of the area wants to draw one itself, by a
// painter of their own. Layers can be picked with the mouse, dragged in
// whole picture pixels and moved with the arrow keys; the area tells of
// that and the user places the layer.
class ZoomArea : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // Draws a layer's content: the painter is clipped to the layer's
    // rectangle on screen (viewport coordinates), given with the scale.
    using LayerPainter = std::function<void(QPainter &painter, const QRect &screen, double scale)>;

    explicit ZoomArea(QWidget *parent = nullptr);

    // The picture behind the layers, its top-left corner at picture pixel
    // (0, 0); a null pixmap shows the area's own colour alone.
    void setBackground(const QPixmap &background);
    const QPixmap &background() const { return m_background; }
    void setAreaColour(const QColor &colour);

    // A new layer on top of the others, in picture pixels, filled with its
    // colour until it has a pixmap or a painter; answers its index.
    int addLayer(const QRect &rect, const QColor &colour);
    int layerCount() const { return int(m_layers.size()); }
    QRect layerRect(int layer) const { return m_layers.at(size_t(layer)).rect; }
    void setLayerRect(int layer, const QRect &rect);
    void setLayerPosition(int layer, QPoint position);
    // A null pixmap draws the layer's colour.
    void setLayerPixmap(int layer, const QPixmap &pixmap);
    const QPixmap &layerPixmap(int layer) const { return m_layers.at(size_t(layer)).pixmap; }
    void setLayerPainter(int layer, LayerPainter painter);
    void setLayerVisible(int layer, bool visible);
    bool isLayerVisible(int layer) const { return m_layers.at(size_t(layer)).visible; }
    // A movable layer is picked by a click, dragged with the mouse and
    // moved with the arrow keys; the others only tell of a click.
    void setLayerMovable(int layer, bool movable);
    // Draws the layer again, as after its painter's content changed.
    void updateLayer(int layer);

    // The movable layer picked last with the mouse, or -1.
    int pickedLayer() const { return m_picked; }
    void setPickedLayer(int layer);

    Zoom::Choice zoomChoice() const { return m_choice; }
    const Zoom &zoom() const { return m_zoom; }
    void setZoom(Zoom::Choice choice);
    // The zoom a user sees first: 全体 when the background and the layers
    // on it do not fit the area at their own size.
    Zoom::Choice defaultZoom() const;

    // Between picture pixels and the viewport's pixels, as it scrolls now.
    QPoint toViewport(QPoint picture) const;
    QRect toViewport(const QRect &picture) const;
    QPoint toPicture(QPoint viewport) const;
    // The picture pixels the scrollable extent covers: the background and
    // every visible layer.
    QRect extent() const { return m_extent; }

signals:
    // The layer was clicked.
    void layerPicked(int layer);
    // A drag puts the layer's top-left corner at this picture pixel.
    void layerDragged(int layer, QPoint position);
    // An arrow key on the picked layer: one of dx, dy is -1 or +1.
    void layerNudged(int layer, int dx, int dy, Qt::KeyboardModifiers modifiers);
    // Anything that moved things on screen: a zoom, a scroll, a resize, a
    // layer placed or sized.
    void viewChanged();
    void zoomChanged(Zoom::Choice choice);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Layer
    {
        QRect rect;
        QColor colour;
        QPixmap pixmap;
        QPixmap scaled; // at m_zoom, made when first painted at it
        LayerPainter painter;
        bool visible = true;
        bool movable = false;
    };
    // Works out the zoom, the extent and the scroll bars again; with refit,
    // 全体 fits what there is to see now.
    void relayout(bool refit = false);
    // Repaints the edges of the view, where the focus frame goes.
    void updateFocusFrame();
    // As wide as the application's focus frame may be drawn.
    static constexpr int focusFrameWidth = 4;
    QPoint scrolled() const;
    QRect computeExtent() const;
    // Drops the pixmaps scaled for another zoom.
    void rescale();
    QPixmap scaledPixmap(const QPixmap &pixmap) const;
    int layerAt(QPoint viewport) const;
    QRect outline(int layer) const;

    QPixmap m_background;
    QPixmap m_scaledBackground; // as the layers' scaled pixmaps
    QColor m_areaColour;
    std::vector<Layer> m_layers;
    Zoom::Choice m_choice = Zoom::Actual;
    Zoom m_zoom;
    QRect m_extent;
    QSize m_fitted; // what 全体 fits
    QSize m_room; // the viewport without scroll bars
    bool m_relayingOut = false;

    int m_picked = -1;
    int m_dragged = -1;
    QPoint m_pressedAt;
    QPoint m_dragStart;
};
