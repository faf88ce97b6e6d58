#pragma once
// The application's only way out to other applications: web addresses to the
// browser, numbers to the dialler. Only http, https and tel addresses leave.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "platform/opener/Opener.h"

namespace ui::native {

class LinkLauncher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("LinkLauncher comes from the dependency container")
public:
    explicit LinkLauncher(std::shared_ptr<platform::opener::Opener> opener = nullptr, QObject* parent = nullptr);

    // Opens `url` when it is a valid http, https or tel address that the desktop
    // can open; otherwise nothing happens. Returns at once: the desktop is asked,
    // and the address opened, on the launcher's own thread, in the order of the calls.
    Q_INVOKABLE void openLink(const QString& url);
    // Opens "tel:" followed by `phoneNumber`, character for character.
    Q_INVOKABLE void dialNumber(const QString& phoneNumber);

private:
    platform::opener::BackgroundOpener opener_;
};

}  // namespace ui::native
