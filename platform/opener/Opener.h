#pragma once
// Hands addresses to the desktop's URL handlers. Only http, https and tel
// addresses are ever handed on; a handler is started with the address as its
// single argument, never through a shell.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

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

}  // namespace platform::opener
