#pragma once
// The card shadow drawn around an item without its hidden middle.
//
// The shadow's nine-patch (drawShadow) is stretched over the item's rectangle and `margin`
// beyond it, as a BorderImage would draw it, but only its eight outer patches reach the
// scene: the middle lies under the card's own surface, and leaving it out spares the
// rasteriser a blended layer the size of every card. Every frame of one window and
// elevation shares one texture, so a list of cards draws its shadows in one batch.
//
// With an opaque `surface`, the frame draws the card's own rounded surface as well: the
// corners and edges come with the shadow's texture, and the middle is one opaque fill,
// which the renderer draws without blending.
//
//   ShadowFrame { anchors.fill: card; elevation: 8 }
#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace platform::image {

class ShadowFrame : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // In logical pixels; 0 or less draws nothing.
    Q_PROPERTY(qreal elevation READ elevation WRITE setElevation NOTIFY elevationChanged)
    // The card's surface colour; transparent (the default) or translucent leaves the card to
    // its own surface and draws the shadow alone.
    Q_PROPERTY(QColor surface READ surface WRITE setSurface NOTIFY surfaceChanged)
public:
    explicit ShadowFrame(QQuickItem* parent = nullptr);

    qreal elevation() const { return elevation_; }
    void setElevation(qreal elevation);
    QColor surface() const { return surface_; }
    void setSurface(const QColor& surface);

signals:
    void elevationChanged();
    void surfaceChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    qreal elevation_ = 0;
    QColor surface_ = Qt::transparent;
};

}  // namespace platform::image
