#pragma once
// Network pictures and card shadows drawn as plain textures.
//
// A picture is fetched through our HTTP engine, decoded no larger than its box's device
// size and cut to its rounded rectangle or circle once, on a worker thread; the scene then
// holds an ordinary (batchable) texture, which also draws under the software backend.
// QML reaches it through the singleton Pictures, which registers the image provider on the
// engine that first uses it:
//
//   Image { source: Pictures.clipped(address, width, height, radius, Image.PreserveAspectFit,
//                                    Screen.devicePixelRatio) }
//
// The card shadow's nine-patch is drawn by ShadowFrame.
#include <QColor>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "platform/http/WebAddress.h"

class QQmlEngine;
class QJSEngine;

namespace platform::image {

// How a picture is placed in its box.
enum class Placement {
    Fit,      // whole picture inside the box, aspect ratio kept, centred
    Crop,     // box covered, aspect ratio kept, centred, the overflow cut
    Stretch,  // box covered, aspect ratio ignored
    Natural,  // the picture at its own size (bounded), no box and no clip
};

// Everything that tells one drawn picture from another; it is the image provider's id.
struct PictureRequest {
    QString address;
    Placement placement = Placement::Fit;
    QSize box;        // device pixels; unused for Natural
    int radius = 0;   // device pixels, clamped to half the box's shorter side

    QString toId() const;
    static std::optional<PictureRequest> fromId(const QString& id);
    bool operator==(const PictureRequest&) const = default;
};

// Largest side of a Natural picture; larger ones are scaled down when decoded.
inline constexpr int kMaxNaturalSide = 4096;

// Decodes `data` and draws it as the request asks, with antialiased rounded corners and
// transparent pixels outside the shape. A null image (and `error` set) when it does not decode.
QImage drawPicture(const QByteArray& data, const PictureRequest& request, QString* error = nullptr);

// The card shadow's nine-patch for `elevation` (in logical pixels): a black ambient and key
// shadow around a rounded rectangle whose corner radius equals the elevation. With an
// opaque `surface`, the card itself is drawn on it too, its corners antialiased, so that the
// middle of the card is a plain opaque fill.
struct ShadowPatch {
    int margin = 0;  // how far the image reaches beyond the card on each side
    int border = 0;  // the nine-patch border on each side, in image pixels
};
ShadowPatch shadowPatch(qreal elevation);
QImage drawShadow(qreal elevation, QColor surface = Qt::transparent);

// QML singleton: the addresses of drawn pictures.
class Pictures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static Pictures* create(QQmlEngine* engine, QJSEngine*);
    // Registers the picture provider on `engine` unless it has it.
    static void installProviders(QQmlEngine* engine);

    Q_INVOKABLE bool isWebAddress(const QString& text) const { return platform::http::isWebAddress(text); }

    // The source of `address` drawn in a box of width x height (logical pixels) with
    // corner `radius`, placed by `fillMode` (an Image fill mode). Empty when the address is
    // not a web address or the box is empty.
    Q_INVOKABLE QUrl clipped(const QString& address, qreal width, qreal height, qreal radius,
                             int fillMode, qreal devicePixelRatio) const;
    // The source of `address` at its own size, unclipped. Empty when it is not a web address.
    Q_INVOKABLE QUrl natural(const QString& address) const;

private:
    explicit Pictures(QObject* parent = nullptr) : QObject(parent) {}
};

}  // namespace platform::image
