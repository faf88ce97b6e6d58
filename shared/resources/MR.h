#pragma once
// The accessor of the module's string resources, read from the resource bundle
// "com.velmorin.shared.MR" that the build lays out beside the executable.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/bundle/Bundle.h"

namespace com::velmorin::shared {

using platform::bundle::Bundle;
using platform::bundle::BundleManager;

// Finds the bundle with `identifier`: one already known to `manager` is the
// answer; otherwise every entry below the main bundle folder whose extension is
// exactly "bundle" is opened, and the identifier is asked again.
// Throws std::invalid_argument ("bundle with identifier <id> not found", or
// "Required value was null." when the main bundle folder cannot be listed).
std::shared_ptr<Bundle> locateBundle(BundleManager& manager, const std::string& identifier);

// A bundle located once, at its first request, under a lock: concurrent first
// requests wait for the one location and share it. A failed location throws to
// the requester and is tried again at the next request.
class LocatedBundle {
public:
    explicit LocatedBundle(std::function<std::shared_ptr<Bundle>()> locate) : locate_(std::move(locate)) {}
    std::shared_ptr<Bundle> get();

private:
    std::function<std::shared_ptr<Bundle>()> locate_;
    std::mutex mutex_;
    std::shared_ptr<Bundle> bundle_;  // null until a location succeeds
};

// One text of the bundle: its key and the bundle that holds it.
struct StringResource {
    QString resourceId;
    std::shared_ptr<Bundle> bundle;
    // The text in the user's preferred language; the key itself when the
    // bundle has no text for it. Read afresh at each call.
    QString localized() const;
};

class MR {
public:
    static constexpr const char* BundleIdentifier = "com.velmorin.shared.MR";

    // Located at the first use, then shared for the life of the process.
    static std::shared_ptr<Bundle> bundle();

    struct Strings {
        std::shared_ptr<Bundle> nsBundle;
        StringResource app_name;
        StringResource title_home;
        StringResource title_captain;
        StringResource error_empty_contestant;
        StringResource title_youtubers;
        StringResource error_empty_youtube;
        StringResource title_nomination;
        StringResource title_others;
        StringResource title_eliminated;
    };
    // A nested accessor that holds only the bundle.
    struct Empty {
        std::shared_ptr<Bundle> nsBundle;
    };

    static const Strings& strings();
    static const Empty& plurals();
    static const Empty& images();
    static const Empty& fonts();
    static const Empty& files();
    static const Empty& colors();
    static const Empty& assets();
};

// QML access to the texts: Strings.get("title_home").
class StringsSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Strings)
    QML_SINGLETON
public:
    explicit StringsSingleton(QObject* parent = nullptr) : QObject(parent) {}
    // The text of `key`, or the key when the bundle lacks it. When the bundle
    // cannot be found the call raises a JavaScript error with the reason.
    Q_INVOKABLE QString get(const QString& key);
};

}  // namespace com::velmorin::shared
