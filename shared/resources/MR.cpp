/*
 * Locates the string resource bundle once per process and builds from it the accessors of the
 * texts and of the other resource kinds, each a function-local static built at its first call.
 * MR::bundle feeds every accessor. StringsSingleton reads through MR::strings, so the first text
 * QML asks for starts the directory scan when the manager does not yet know the bundle.
 */
#include "shared/resources/MR.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtGlobal>

#include <stdexcept>

namespace com::velmorin::shared {

std::shared_ptr<Bundle> locateBundle(BundleManager& manager, const std::string& identifier) {
    if (auto known = manager.bundleWithIdentifier(identifier)) return known;
    const auto& root = manager.mainBundlePath();
    auto enumerator = platform::bundle::DirectoryEnumerator::atPath(root);
    // A folder that cannot be listed fails at once, before any bundle is opened, rather than
    // reporting the identifier as not found.
    if (!enumerator) throw std::invalid_argument("Required value was null.");
    while (const auto entry = enumerator->nextObject()) {
        // Every bundle below the main folder is opened; the identifier is asked afterwards.
        if (platform::bundle::pathExtension(*entry) == "bundle") manager.bundleWithPath(root / *entry);
    }
    if (auto found = manager.bundleWithIdentifier(identifier)) return found;
    throw std::invalid_argument("bundle with identifier " + identifier + " not found");
}

std::shared_ptr<Bundle> LocatedBundle::get() {
    // Held while locating: concurrent first requests wait, then share the result. A
    // failure leaves bundle_ null, so the next request locates again.
    std::lock_guard lock(mutex_);
    if (!bundle_) bundle_ = locate_();
    return bundle_;
}

QString StringResource::localized() const {
    return bundle ? bundle->localizedString(resourceId) : resourceId;
}

std::shared_ptr<Bundle> MR::bundle() {
    static LocatedBundle located([] { return locateBundle(BundleManager::shared(), BundleIdentifier); });
    return located.get();
}

const MR::Strings& MR::strings() {
    // If bundle() throws here, the static stays unbuilt, as C++ does for a static whose
    // initializer throws, so the next call to strings() tries to locate the bundle again.
    static const Strings strings = [] {
        const auto b = bundle();
        const auto res = [&b](const char* key) { return StringResource{QString::fromLatin1(key), b}; };
        return Strings{b,
                       res("app_name"),
                       res("title_home"),
                       res("title_captain"),
                       res("error_empty_contestant"),
                       res("title_youtubers"),
                       res("error_empty_youtube"),
                       res("title_nomination"),
                       res("title_others"),
                       res("title_eliminated")};
    }();
    return strings;
}

#define VELMORIN_MR_EMPTY(name)                    \
    const MR::Empty& MR::name() {                  \
        static const Empty accessor{bundle()};     \
        return accessor;                           \
    }
VELMORIN_MR_EMPTY(plurals)
VELMORIN_MR_EMPTY(images)
VELMORIN_MR_EMPTY(fonts)
VELMORIN_MR_EMPTY(files)
VELMORIN_MR_EMPTY(colors)
VELMORIN_MR_EMPTY(assets)
#undef VELMORIN_MR_EMPTY

QString StringsSingleton::get(const QString& key) {
    try {
        // MR::strings() throws when the bundle cannot be located; the exception is caught here so
        // that it never crosses into QML.
        return StringResource{key, MR::strings().nsBundle}.localized();
    } catch (const std::exception& e) {
        if (QJSEngine* engine = qjsEngine(this)) engine->throwError(QString::fromStdString(e.what()));
        else qCritical("%s", e.what());
        // The key stands in as the text, the same result localized gives for a key the bundle
        // lacks.
        return key;
    }
}

}  // namespace com::velmorin::shared
