#include "platform/image/ShadowFrame.h"

#include <QHash>
#include <QQuickWindow>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGTexture>
#include <QSGTextureMaterial>
#include <QSet>

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

#include "platform/image/Pictures.h"

namespace platform::image {

namespace {

// One shadow texture per window, elevation and surface, made on the window's render thread
// at its first use and released with the window's scene graph.
class ShadowTextures {
public:
    static QSGTexture* get(QQuickWindow* window, qreal elevation, QColor surface) {
        std::lock_guard lock(mutex_);
        if (!watched_.contains(window)) {
            watched_.insert(window);
            QObject::connect(window, &QQuickWindow::sceneGraphInvalidated, window, [window] { release(window); },
                             Qt::DirectConnection);
            // Without a scene graph any more there is nothing left to release the textures with.
            QObject::connect(window, &QObject::destroyed, [window] {
                std::lock_guard lock(mutex_);
                watched_.remove(window);
                textures_.remove(window);
            });
        }
        const Key key{qRound(elevation * 64), surface.rgba()};
        QSGTexture*& texture = textures_[window][key];
        if (!texture) texture = window->createTextureFromImage(drawShadow(elevation, surface));
        return texture;
    }

private:
    static void release(QQuickWindow* window) {
        std::lock_guard lock(mutex_);
        for (QSGTexture* texture : textures_.take(window)) delete texture;
    }

    static inline std::mutex mutex_;
    static inline QSet<QQuickWindow*> watched_;
    using Key = std::pair<int, QRgb>;
    static inline QHash<QQuickWindow*, QHash<Key, QSGTexture*>> textures_;
};

constexpr int kGridSide = 4;  // the nine patches' corners: a 4 x 4 grid of vertices
constexpr int kPatches = 8;   // every patch but the middle one

}  // namespace

ShadowFrame::ShadowFrame(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void ShadowFrame::setElevation(qreal elevation) {
    if (qFuzzyCompare(elevation_, elevation)) return;
    elevation_ = elevation;
    update();
    emit elevationChanged();
}

void ShadowFrame::setSurface(const QColor& surface) {
    if (surface_ == surface) return;
    surface_ = surface;
    update();
    emit surfaceChanged();
}

void ShadowFrame::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

QSGNode* ShadowFrame::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    const ShadowPatch patch = shadowPatch(elevation_);
    if (patch.border <= 0 || width() <= 0 || height() <= 0 || !window()) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<QSGGeometryNode*>(old);
    if (!node) {
        node = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), kGridSide * kGridSide,
                                         kPatches * 6, QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        quint16* index = geometry->indexDataAsUShort();
        for (int row = 0; row < kGridSide - 1; ++row) {
            for (int col = 0; col < kGridSide - 1; ++col) {
                if (row == 1 && col == 1) continue;  // the middle, under the card
                const auto v = [](int r, int c) { return quint16(r * kGridSide + c); };
                for (quint16 i : {v(row, col), v(row, col + 1), v(row + 1, col), v(row, col + 1), v(row + 1, col + 1),
                                  v(row + 1, col)})
                    *index++ = i;
            }
        }
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        auto* material = new QSGTextureMaterial;
        material->setFiltering(QSGTexture::Linear);
        node->setMaterial(material);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    // The surface is drawn here only when it is opaque: the middle is then a fill that
    // needs no blending.
    const QColor surface = surface_.alpha() == 255 ? surface_ : QColor(Qt::transparent);
    QSGTexture* texture = ShadowTextures::get(window(), elevation_, surface);
    auto* material = static_cast<QSGTextureMaterial*>(node->material());
    material->setTexture(texture);

    // As a BorderImage stretches the nine-patch: the borders at their size in the image
    // (shrunk alike when the frame is too small for both), the middle rows and columns
    // stretched over the rest.
    const qreal m = patch.margin;
    const qreal side = texture->textureSize().width();
    const qreal w = width() + 2 * m;
    const qreal h = height() + 2 * m;
    const qreal bx = std::min<qreal>(patch.border, w / 2);
    const qreal by = std::min<qreal>(patch.border, h / 2);
    const std::array<qreal, kGridSide> xs{-m, -m + bx, width() + m - bx, width() + m};
    const std::array<qreal, kGridSide> ys{-m, -m + by, height() + m - by, height() + m};
    const qreal t = side > 0 ? patch.border / side : 0;
    const std::array<qreal, kGridSide> ts{0, t, 1 - t, 1};
    QSGGeometry::TexturedPoint2D* vertex = node->geometry()->vertexDataAsTexturedPoint2D();
    for (int row = 0; row < kGridSide; ++row)
        for (int col = 0; col < kGridSide; ++col)
            (vertex++)->set(float(xs[col]), float(ys[row]), float(ts[col]), float(ts[row]));
    node->markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);

    // The middle: the surface's plain fill, a child of the frame's node, or none.
    auto* middle = static_cast<QSGGeometryNode*>(node->firstChild());
    const QRectF inside(xs[1], ys[1], xs[2] - xs[1], ys[2] - ys[1]);
    if (surface.alpha() != 255 || inside.isEmpty()) {
        delete middle;
        return node;
    }
    if (!middle) {
        middle = new QSGGeometryNode;
        middle->setGeometry(new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 4));
        middle->setFlag(QSGNode::OwnsGeometry);
        middle->setMaterial(new QSGFlatColorMaterial);
        middle->setFlag(QSGNode::OwnsMaterial);
        node->appendChildNode(middle);
    }
    auto* fill = static_cast<QSGFlatColorMaterial*>(middle->material());
    if (fill->color() != surface) {
        fill->setColor(surface);
        middle->markDirty(QSGNode::DirtyMaterial);
    }
    QSGGeometry::updateRectGeometry(middle->geometry(), inside);
    middle->markDirty(QSGNode::DirtyGeometry);
    return node;
}

}  // namespace platform::image
