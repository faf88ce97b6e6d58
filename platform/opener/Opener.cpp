#include "platform/opener/Opener.h"

#include <QProcess>

namespace platform::opener {

namespace {
// Only ends a desktop query that hangs. xdg-mime is a shell script that reads every desktop
// file, and on a loaded machine it was seen to take longer than 5 s; the query runs on the
// opener's own thread, so the window never waits for it.
constexpr int kQueryTimeoutMs = 30000;
}

bool isAllowedScheme(const QString& scheme) {
    return scheme == u"http" || scheme == u"https" || scheme == u"tel";
}

std::optional<QUrl> Opener::parse(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    return url;
}

QString XdgOpener::defaultHandler(const QString& scheme) {
    // The scheme comes from a parsed address: letters, digits, "+", "-" and ".".
    QProcess query;
    query.setProcessChannelMode(QProcess::SeparateChannels);
    query.setStandardInputFile(QProcess::nullDevice());
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
    if (!query.waitForStarted(kQueryTimeoutMs)) return {};
    if (!query.waitForFinished(kQueryTimeoutMs)) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

bool XdgOpener::canOpen(const QUrl& url) {
    if (!url.isValid() || !isAllowedScheme(url.scheme())) return false;
    return !defaultHandler(url.scheme()).isEmpty();
}

void XdgOpener::open(const QUrl& url) {
    if (!url.isValid() || !isAllowedScheme(url.scheme())) return;
    // One argument, no shell: the address cannot be read as options or commands.
    QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

}  // namespace platform::opener

namespace platform::opener {

BackgroundOpener::BackgroundOpener(std::shared_ptr<Opener> opener) : opener_(std::move(opener)) {}

BackgroundOpener::~BackgroundOpener() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    ready_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackgroundOpener::openIfPossible(const QUrl& url) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push_back(url);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    ready_.notify_one();
}

void BackgroundOpener::run() {
    for (;;) {
        QUrl url;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            url = std::move(queue_.front());
            queue_.pop_front();
        }
        // The check always comes before the open, on this thread.
        if (opener_->canOpen(url)) opener_->open(url);
    }
}

}  // namespace platform::opener
