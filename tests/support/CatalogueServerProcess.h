#pragma once
// tools/catalogue_server as a child process on a free loopback port, for the tests that need
// the real catalogue server (its routes, its origin replacement, the sample catalogue).
//
//   CatalogueServerProcess server;
//   ASSERT_TRUE(server.start(VELMORIN_CATALOGUE_DIR)) << server.error();
//   server.baseUrl()  // "http://127.0.0.1:PORT/torvane/resources/main/velmorin/"
//
// start() waits for the line the server prints once it accepts connections, however long
// that takes; the limit only ends a hung start.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

class CatalogueServerProcess {
public:
    static constexpr const char* kPrefix = "/torvane/resources/main/velmorin/";

    CatalogueServerProcess() = default;
    CatalogueServerProcess(const CatalogueServerProcess&) = delete;
    CatalogueServerProcess& operator=(const CatalogueServerProcess&) = delete;
    ~CatalogueServerProcess() { stop(); }

    // Serves `root` under `prefix`; `extra` goes on the command line as it stands.
    bool start(const QString& root, const QString& prefix = QString::fromLatin1(kPrefix),
               const QStringList& extra = {}) {
        process_.setProgram(QStringLiteral(VELMORIN_CATALOGUE_SERVER));
        process_.setArguments(QStringList{"--root", root, "--prefix", prefix} + extra);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        if (!process_.waitForStarted(kHungMs)) return fail("cannot start " VELMORIN_CATALOGUE_SERVER);
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(kHungMs)) return fail("the catalogue server printed no address");
        }
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        static const QString kListening = QStringLiteral("listening on ");
        if (!line.startsWith(kListening)) return fail("unexpected first line: " + line.toStdString());
        baseUrl_ = line.mid(kListening.size());
        return true;
    }

    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(kHungMs);
    }

    // The address the server printed: its origin followed by the prefix.
    const QString& baseUrl() const { return baseUrl_; }
    // The server's origin, "http://127.0.0.1:PORT".
    QString origin() const { return baseUrl_.left(baseUrl_.indexOf(u'/', 8)); }
    std::string url(const std::string& path) const { return origin().toStdString() + path; }
    const std::string& error() const { return error_; }

private:
    static constexpr int kHungMs = 60000;

    bool fail(std::string why) {
        error_ = std::move(why);
        stop();
        return false;
    }

    QProcess process_;
    QString baseUrl_;
    std::string error_;
};
