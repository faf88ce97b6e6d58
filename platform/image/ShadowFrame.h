#pragma once
// The card shadow drawn around an item without its hidden middle.
//
// The shadow's nine-patch (drawShadow) is stretched over the item's rectangle and `margin`
// beyond it, as a BorderImage would draw it, but only its eight outer patches reach the
// scene: the middle lies under the card's own surface, and leaving it out spares the
// rasteriser a blended layer the size of every card. Every frame of one window and
// elevation shares one texture, so a list of cards draws its shadows in one batch.
//
//   ShadowFrame { anchors.fill: card; elevation: 8 }
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace platform::image {

class ShadowFrame : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // In logical pixels; 0 or less draws nothing.
    Q_PROPERTY(qreal elevation READ elevation WRITE setElevation NOTIFY elevationChanged)
public:
    explicit ShadowFrame(QQuickItem* parent = nullptr);

    qreal elevation() const { return elevation_; }
    void setElevation(qreal elevation);

signals:
    void elevationChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    qreal elevation_ = 0;
};

}  // namespace platform::image
