#pragma once
// Hands addresses to the desktop's URL handlers. Only http, https and tel
// addresses are ever handed on; a handler is started with the address as its
// single argument, never through a shell.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::opener {

// The schemes that may leave the application.
bool isAllowedScheme(const QString& scheme);

class Opener {
public:
    virtual ~Opener() = default;

    // The address named by `text`, taken as it stands (no trimming, no
    // escaping); nothing when it is not a valid absolute address.
    static std::optional<QUrl> parse(const QString& text);

    // Whether the address may be handed on and the desktop has a handler for it.
    virtual bool canOpen(const QUrl& url) = 0;
    // Hands the address to its handler; the outcome is not reported.
    virtual void open(const QUrl& url) = 0;
};

// The freedesktop handlers: `xdg-mime query default x-scheme-handler/<scheme>`
// answers canOpen, `xdg-open <address>` opens.
class XdgOpener : public Opener {
public:
    bool canOpen(const QUrl& url) override;
    void open(const QUrl& url) override;

    // The desktop-file id of the handler of `scheme`, or "" when there is none.
    static QString defaultHandler(const QString& scheme);
};

// Runs an opener's check and, when the answer is yes, its open on a thread of its own,
// one address at a time in the order given, so that the caller never waits for the
// desktop's answer. The thread starts at the first address.
class BackgroundOpener {
public:
    explicit BackgroundOpener(std::shared_ptr<Opener> opener);
    // Drops the addresses not yet begun and waits for the one under way, if any.
    ~BackgroundOpener();
    BackgroundOpener(const BackgroundOpener&) = delete;
    BackgroundOpener& operator=(const BackgroundOpener&) = delete;

    // Queues `url` and returns at once: canOpen, then open when it answered yes.
    void openIfPossible(const QUrl& url);

private:
    void run();

    const std::shared_ptr<Opener> opener_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<QUrl> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform::opener
