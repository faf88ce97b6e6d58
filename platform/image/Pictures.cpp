/*
 * Serves web pictures to QML through an image provider. Pictures::clipped and Pictures::natural
 * encode an address, a box, a corner radius and a placement into a PictureRequest id, and the
 * provider decodes that id with fromId. Each request gets a PictureResponse and a shared State. A
 * pool worker fetches the body with HttpEngine while the state's job is current, draws it with
 * drawPicture, and hands the result to the response under the state's lock. Cancelling or
 * destroying the response, or destroying the provider, cancels that job. shadowPatch and
 * drawShadow separately render a stretchable card shadow.
 */
#include "platform/image/Pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/http/HttpEngine.h"
#include "platform/runtime/Job.h"

namespace platform::image {

namespace {

// The provider is installed under this name and every image URL built below uses it, so the two
// always match.
constexpr auto kPictureProvider = "picture";

QString placementName(Placement p) {
    switch (p) {
    case Placement::Fit: return QStringLiteral("fit");
    case Placement::Crop: return QStringLiteral("crop");
    case Placement::Stretch: return QStringLiteral("stretch");
    case Placement::Natural: return QStringLiteral("natural");
    }
    return QStringLiteral("fit");
}

// Inverts placementName by trying each of the four values; any other name gives nothing, and
// fromId then refuses the whole id.
std::optional<Placement> placementFromName(const QString& name) {
    for (Placement p : {Placement::Fit, Placement::Crop, Placement::Stretch, Placement::Natural})
        if (placementName(p) == name) return p;
    return std::nullopt;
}

// Where a picture of `size` lands in the request's box.
QRectF targetRect(QSize size, const PictureRequest& request) {
    // Example: a 200x100 picture in a 100x100 box. Fit takes s = min(0.5, 1) = 0.5, giving 100x50
    // at (0, 25). Crop takes s = 1, giving 200x100 at (-50, 0), which overhangs both sides.
    const QSizeF box = request.box;
    // An empty size, including the invalid size of a picture whose dimensions are not yet known,
    // would divide by zero below, so it gets the whole box.
    if (request.placement == Placement::Stretch || size.isEmpty()) return QRectF(QPointF(0, 0), box);
    const qreal sx = box.width() / size.width();
    const qreal sy = box.height() / size.height();
    const qreal s = request.placement == Placement::Crop ? std::max(sx, sy) : std::min(sx, sy);
    const QSizeF scaled(size.width() * s, size.height() * s);
    return QRectF(QPointF((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2), scaled);
}

// Signed distance from `p` to a rounded rectangle centred at the origin.
qreal roundedBoxDistance(QPointF p, QSizeF half, qreal radius) {
    // Negative inside and positive outside. Example with half 10x10 and radius 2: the point (12,
    // 0) gives qx = 4 and qy = -8, so the result is 4 + 0 - 2 = 2 outside; the centre gives -8 - 2
    // = -10.
    const qreal qx = std::abs(p.x()) - half.width() + radius;
    const qreal qy = std::abs(p.y()) - half.height() + radius;
    const qreal outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// A soft edge: 1 at `reach` inside the edge, one half on it, 0 at `reach` outside it.
qreal falloff(qreal distance, qreal reach) {
    // A smoothstep over [-reach, reach]. At distance 0, t = 0.5 and the result is 0.25 * 2 = 0.5.
    // A reach of 0 never reaches the division, because one of the two tests above always returns
    // first.
    if (distance <= -reach) return 1;
    if (distance >= reach) return 0;
    const qreal t = (reach - distance) / (2 * reach);
    return t * t * (3 - 2 * t);
}

// One picture request, run on a worker thread. The engine may drop the response at any
// time; the state below outlives it and the worker only touches the response under the lock.
class PictureResponse : public QQuickImageResponse {
public:
    // Shared by the response, the worker's closure and the provider's live_ list. The response
    // pointer is set and cleared only under the mutex, so the worker sees either a live response
    // or null.
    struct State {
        std::recursive_mutex mutex;
        PictureResponse* response = nullptr;
        runtime::Job job;
    };

    explicit PictureResponse(std::shared_ptr<State> state) : state_(std::move(state)) {
        std::lock_guard lock(state_->mutex);
        state_->response = this;
    }
    // The pointer is cleared first, so a worker that finishes later delivers nothing. The job is
    // then cancelled, so a transfer still running is abandoned.
    ~PictureResponse() override {
        {
            std::lock_guard lock(state_->mutex);
            state_->response = nullptr;
        }
        state_->job.cancel();
    }

    // Null on failure; the engine then reads errorString.
    QQuickTextureFactory* textureFactory() const override {
        return image_.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(image_);
    }
    QString errorString() const override { return error_; }
    // Only cancels the job. The worker still ends by calling finish, with "Cancelled" or the
    // exception's text, if the response is still alive.
    void cancel() override { state_->job.cancel(); }

    // Called by the worker with the lock held.
    void finish(QImage image, QString error) {
        // Runs on the worker's thread, so finished() is emitted from that thread.
        image_ = std::move(image);
        error_ = std::move(error);
        emit finished();
    }

private:
    std::shared_ptr<State> state_;
    QImage image_;
    QString error_;
};

class PictureProvider : public QQuickAsyncImageProvider {
public:
    // The engine is shared with each task through its closure, so a task still running keeps the
    // engine alive.
    PictureProvider() : engine_(std::make_shared<http::HttpEngine>()) {
        // Transfers block their thread: let a screenful of pictures load side by side.
        pool_.setMaxThreadCount(6);
    }
    // Cancelling first ends blocked transfers promptly, so waitForDone does not sit out whole
    // downloads.
    ~PictureProvider() override {
        {
            std::lock_guard lock(mutex_);
            for (const auto& weak : live_)
                if (auto state = weak.lock()) state->job.cancel();
        }
        pool_.waitForDone();
    }

    // The requested size is ignored, because the id carries the box. The response is returned at
    // once. A malformed id still queues a task, which then reports "Not a web address". The
    // closure holds the State, so the State outlives the response.
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize&) override {
        auto state = std::make_shared<PictureResponse::State>();
        auto* response = new PictureResponse(state);
        remember(state);
        const std::optional<PictureRequest> request = PictureRequest::fromId(id);
        pool_.start([state, request, engine = engine_] { run(*state, request, *engine); });
        return response;
    }

private:
    // The cancellation check comes before the transfer and again after it. CurrentJobGuard makes
    // state.job the current job, so engine.get abandons the transfer when the job is cancelled.
    // Any std::exception becomes the error text.
    static void run(PictureResponse::State& state, const std::optional<PictureRequest>& request,
                    const http::HttpEngine& engine) {
        QImage image;
        QString error;
        if (!request || !http::isWebAddress(request->address)) {
            error = QStringLiteral("Not a web address");
        } else if (state.job.isCancelled()) {
            error = QStringLiteral("Cancelled");
        } else {
            try {
                runtime::CurrentJobGuard guard(&state.job);
                const http::HttpResponse response = engine.get(request->address.toStdString());
                // Only 2xx statuses are decoded; every other status becomes an error, even though
                // the engine returned it as a response.
                if (response.status < 200 || response.status > 299)
                    error = QStringLiteral("HTTP status %1").arg(response.status);
                else if (state.job.isCancelled())  // the row scrolled away while it loaded
                    error = QStringLiteral("Cancelled");
                else
                    image = drawPicture(QByteArray::fromStdString(response.body), *request, &error);
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
        }
        // The lock is held across the check and finish(), so the response's destructor cannot run
        // between them.
        std::lock_guard lock(state.mutex);
        if (state.response) state.response->finish(std::move(image), std::move(error));
    }

    // Expired entries are pruned on every call, so the list grows only with states that are still
    // alive.
    void remember(const std::shared_ptr<PictureResponse::State>& state) {
        std::lock_guard lock(mutex_);
        std::erase_if(live_, [](const auto& weak) { return weak.expired(); });
        live_.push_back(state);
    }

    std::shared_ptr<const http::HttpEngine> engine_;
    QThreadPool pool_;
    std::mutex mutex_;
    // Weak, so the provider never keeps a finished request's state alive.
    std::vector<std::weak_ptr<PictureResponse::State>> live_;
};

}  // namespace

// Builds "placement/WxH/radius/address", for example "fit/200x100/8/…". The URL-safe base64
// alphabet has no '/', so fromId's split gives exactly four parts.
QString PictureRequest::toId() const {
    const QByteArray encoded = address.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QStringLiteral("%1/%2x%3/%4/%5")
        .arg(placementName(placement))
        .arg(box.width())
        .arg(box.height())
        .arg(radius)
        .arg(QString::fromLatin1(encoded));
}

// Refuses a wrong part count, an unknown placement, a non-integer number and invalid base64. The
// address itself is checked later, in run.
std::optional<PictureRequest> PictureRequest::fromId(const QString& id) {
    const QStringList parts = id.split(QLatin1Char('/'));
    if (parts.size() != 4) return std::nullopt;
    PictureRequest r;
    const auto placement = placementFromName(parts[0]);
    const QStringList size = parts[1].split(QLatin1Char('x'));
    bool okW = false, okH = false, okR = false;
    if (!placement || size.size() != 2) return std::nullopt;
    r.placement = *placement;
    r.box = QSize(size[0].toInt(&okW), size[1].toInt(&okH));
    r.radius = parts[2].toInt(&okR);
    if (!okW || !okH || !okR) return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    r.address = QString::fromUtf8(*decoded);
    // A natural picture ignores the box, so only the other placements need a positive one.
    if (r.placement != Placement::Natural && (r.box.width() <= 0 || r.box.height() <= 0)) return std::nullopt;
    return r;
}

// Reads the header size first, to decode close to the final size. Natural pictures keep their own
// size, with the longer side capped at kMaxNaturalSide. Every other placement is decoded at the
// size of its target rectangle and painted into a transparent image the size of the box.
QImage drawPicture(const QByteArray& data, const PictureRequest& request, QString* error) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Invalid when the format cannot tell its size without decoding; the case is handled after
    // reading.
    const QSize size = reader.size();

    QSize decodeSize;
    QRectF target;
    if (request.placement == Placement::Natural) {
        if (size.isValid() && std::max(size.width(), size.height()) > kMaxNaturalSide)
            decodeSize = size.scaled(kMaxNaturalSide, kMaxNaturalSide, Qt::KeepAspectRatio);
    } else {
        target = targetRect(size, request);
        // A target thinner than one pixel still decodes to 1x1 rather than to an empty size.
        decodeSize = target.size().toSize().expandedTo(QSize(1, 1));
    }
    // Decoders that can scale while reading (JPEG, SVG) never build the full-size picture.
    if (decodeSize.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) reader.setScaledSize(decodeSize);

    QImage picture = reader.read();
    // The reader's own message becomes the error, and the picture comes back null.
    if (picture.isNull()) {
        if (error) *error = reader.errorString();
        return {};
    }
    if (request.placement == Placement::Natural) {
        // Covers decoders that ignored the scaled size.
        if (decodeSize.isValid() && picture.size() != decodeSize)
            picture = picture.scaled(decodeSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // With no size from the header, the target is placed using the decoded picture's actual size.
    if (!size.isValid()) {
        target = targetRect(picture.size(), request);
        decodeSize = target.size().toSize().expandedTo(QSize(1, 1));
    }
    // Area-averaged scaling first: painting a large picture scaled down would alias.
    if (picture.size() != decodeSize) picture = picture.scaled(decodeSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    // Areas that a fit placement leaves uncovered stay transparent.
    QImage out(request.box, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), QSizeF(out.size()));
    // Clamped to half the shorter side, so the corners meet but never overlap. Example: a 100x60
    // box with radius 50 gives 30.
    const qreal radius = std::clamp<qreal>(request.radius, 0, std::min(out.width(), out.height()) / 2.0);
    if (radius <= 0) {
        // Parts of a cropped picture that fall outside the box are clipped by the image bounds.
        painter.drawImage(target, picture);
    } else {
        // One pass: the shape filled with the picture where both lie, its edge antialiased.
        QBrush brush(picture);
        // Maps the picture's pixels onto the target rectangle; it corrects the rounding left by
        // toSize and places the picture at the target's offset.
        brush.setTransform(QTransform(target.width() / picture.width(), 0, 0, target.height() / picture.height(),
                                      target.x(), target.y()));
        QPainterPath shape;
        shape.addRoundedRect(box, radius, radius);
        // A texture brush repeats itself, so without this intersection the picture would also fill
        // a fit placement's margins.
        if (!target.contains(box)) {
            QPainterPath area;
            area.addRect(target);
            shape = shape.intersected(area);
        }
        painter.fillPath(shape, brush);
    }
    painter.end();
    return out;
}

// Elevation at or below zero gives an empty patch. Example: e = 4 gives a margin of 8 and a border
// of 8 + 6 + 1 = 15.
ShadowPatch shadowPatch(qreal elevation) {
    if (elevation <= 0) return {};
    const qreal e = elevation;
    // The key shadow sits e/2 below the card and fades out 3e/2 beyond it.
    const int margin = int(std::ceil(2 * e));
    // The border holds the margin, then the key shadow's offset and its corner (radius e),
    // so that the middle rows and columns are uniform; what lies further inside is under
    // the card.
    const int border = margin + int(std::ceil(1.5 * e)) + 1;
    return {margin, border};
}

// Example: e = 4 gives side 32 and half (32 - 16) / 2 = 8, so a 16x16 card with corner radius 4
// sits in the middle. The two layers count as independent coverages: their clear fractions
// multiply.
QImage drawShadow(qreal elevation, QColor surface) {
    const ShadowPatch patch = shadowPatch(elevation);
    if (patch.border <= 0) return {};
    const qreal e = elevation;
    const int side = 2 * patch.border + 2;  // two uniform middle pixels to stretch
    const QSizeF half((side - 2 * patch.margin) / 2.0, (side - 2 * patch.margin) / 2.0);
    const QPointF centre(side / 2.0, side / 2.0);
    struct Layer {
        qreal offsetY, reach, alpha;
    };
    // Ambient shadow all round, and a key shadow cast downwards, both black.
    const Layer layers[] = {{0, e, 0.085}, {0.5 * e, 1.5 * e, 0.15}};
    // A translucent surface gets no card, only the shadow.
    const bool opaque = surface.alpha() == 255;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            qreal clear = 1;
            for (const Layer& l : layers) {
                const QPointF p(x + 0.5 - centre.x(), y + 0.5 - centre.y() - l.offsetY);
                clear *= 1 - l.alpha * falloff(roundedBoxDistance(p, half, e), l.reach);
            }
            const qreal shadow = 1 - clear;
            // The card over the shadow: its coverage of this pixel, one pixel of soft edge.
            const QPointF p(x + 0.5 - centre.x(), y + 0.5 - centre.y());
            // Coverage is 1 half a pixel inside the edge, 0.5 on it, and 0 half a pixel outside
            // it.
            const qreal card = opaque ? std::clamp(0.5 - roundedBoxDistance(p, half, e), 0.0, 1.0) : 0.0;
            // Premultiplied colour: the black shadow adds only alpha, and the card contributes its
            // colour times its coverage.
            const qreal alpha = card + shadow * (1 - card);
            line[x] = qRgba(qRound(surface.redF() * card * 255), qRound(surface.greenF() * card * 255),
                            qRound(surface.blueF() * card * 255), qRound(alpha * 255));
        }
    }
    return image;
}

// The provider is installed before the object is handed out, so the URLs it builds resolve on this
// engine.
Pictures* Pictures::create(QQmlEngine* engine, QJSEngine*) {
    installProviders(engine);
    return new Pictures;
}

// A null engine is ignored. An engine that already has this provider keeps it. Otherwise the
// engine takes ownership of the new provider.
void Pictures::installProviders(QQmlEngine* engine) {
    if (!engine) return;
    if (!engine->imageProvider(QLatin1String(kPictureProvider)))
        engine->addImageProvider(QLatin1String(kPictureProvider), new PictureProvider);
}

// The box is counted in device pixels and rounded up; for example, width 100.2 at ratio 2 gives
// 201. A non-positive ratio counts as 1. An address that isn't a web address, or an empty box,
// gives an empty URL.
QUrl Pictures::clipped(const QString& address, qreal width, qreal height, qreal radius, int fillMode,
                       qreal devicePixelRatio) const {
    if (!http::isWebAddress(address)) return {};
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1;
    PictureRequest r;
    r.address = address;
    r.box = QSize(int(std::ceil(width * dpr)), int(std::ceil(height * dpr)));
    if (r.box.width() <= 0 || r.box.height() <= 0) return {};
    r.radius = int(std::lround(std::max<qreal>(radius, 0) * dpr));
    // Image.Stretch is 0, Image.PreserveAspectCrop 2; everything else fits.
    r.placement = fillMode == 0 ? Placement::Stretch : fillMode == 2 ? Placement::Crop : Placement::Fit;
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(kPictureProvider), r.toId()));
}

// No box is set; the size comes from the picture itself, capped in drawPicture.
QUrl Pictures::natural(const QString& address) const {
    if (!http::isWebAddress(address)) return {};
    PictureRequest r;
    r.address = address;
    r.placement = Placement::Natural;
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(kPictureProvider), r.toId()));
}

}  // namespace platform::image
