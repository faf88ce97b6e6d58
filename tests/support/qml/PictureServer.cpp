// Pictures on 127.0.0.1 for QML tests, as the singleton PictureServer (import VelmorinTest):
// the sample catalogue under /catalogue/ and one-colour pictures under /solid/<rrggbb>.png
// (40x28, the 100x70 box's aspect ratio), counting every request that arrives.
#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QObject>
#include <QtQml>

#include <memory>
#include <regex>

#include "tests/support/LoopbackServer.h"
#include "tests/support/qml/QmlFixtures.h"

namespace {

std::string solidPng(const std::string& hex) {
    QImage image(40, 28, QImage::Format_RGB32);
    image.fill(QColor(QStringLiteral("#") + QString::fromStdString(hex)));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toStdString();
}

class PictureServer : public QObject {
    Q_OBJECT
public:
    PictureServer()
        : server_([](httplib::Server& s) {
              s.set_mount_point("/catalogue", VELMORIN_CATALOGUE_DIR);
              s.Get(R"(/solid/([0-9a-f]{6})\.png)", [](const httplib::Request& req, httplib::Response& res) {
                  res.set_content(solidPng(req.matches[1]), "image/png");
              });
          }) {}

    // "http://127.0.0.1:PORT" followed by `path`.
    Q_INVOKABLE QString url(const QString& path) const { return server_.qurl(path.toStdString()); }
    // Requests received so far.
    Q_INVOKABLE int requests() const { return server_.requestsServed(); }

private:
    LoopbackServer server_;
};

}  // namespace

void registerPictureServer() {
    qmlRegisterSingletonType<PictureServer>(kQmlFixturesUri, 1, 0, "PictureServer",
                                            [](QQmlEngine*, QJSEngine*) -> QObject* { return new PictureServer; });
}

#include "PictureServer.moc"
