/*
 * Finds bundle folders and looks up localised texts in them. A Bundle reads each localization's
 * .lproj/Localizable.json on first use and caches the result, failures included, under its mutex.
 * localizedString tries the languages derived from the environment, then en and Base.
 * BundleManager opens one Bundle per canonical folder, indexes those whose Info.json names an
 * identifier, and shares the one at the executable's folder. DirectoryEnumerator lists a folder
 * tree as relative paths.
 */
#include "platform/bundle/Bundle.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace platform::bundle {

namespace {

// JSON files over 4 MiB read as absent.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// Empty when the file cannot be opened, exceeds the cap, fails to parse or holds no top-level
// object.
std::optional<QJsonObject> readJsonObject(const fs::path& file) {
    QFile f(QString::fromStdString(file.string()));
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFileSize) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return doc.object();
}

// Empty unless Info.json holds a non-empty "identifier" string.
std::optional<std::string> readIdentifier(const fs::path& bundle) {
    const auto info = readJsonObject(bundle / "Info.json");
    if (!info) return std::nullopt;
    const QJsonValue id = info->value(QStringLiteral("identifier"));
    if (!id.isString() || id.toString().isEmpty()) return std::nullopt;
    return id.toString().toStdString();
}

// Drops the @modifier and .codeset, then adds the name, its hyphenated form and the bare language,
// skipping any already listed. For example, "pt_BR.UTF-8" adds "pt_BR", "pt-BR" and "pt". An empty
// language, C or POSIX adds nothing.
void addLanguage(QStringList& out, const QString& entry) {
    QString name = entry;
    name.truncate(name.indexOf(u'@') < 0 ? name.size() : name.indexOf(u'@'));
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    // "C" and "POSIX" name no language, whatever follows them ("C_xx", "POSIX_xx").
    const qsizetype sep = name.indexOf(u'_');
    const QString language = sep < 0 ? name : name.left(sep);
    if (language.isEmpty() || language == u"C" || language == u"POSIX") return;
    const auto add = [&out](const QString& n) {
        if (!n.isEmpty() && !out.contains(n)) out.append(n);
    };
    add(name);
    if (sep > 0) {
        add(QString(name).replace(u'_', u'-'));
        add(name.left(sep));
    }
}

}  // namespace

Bundle::Bundle(fs::path path, std::optional<std::string> identifier)
    : path_(std::move(path)), identifier_(std::move(identifier)) {}

// Runs with mutex_ held by localizedString. A missing or unreadable file is cached as an empty
// optional, so it is not read again, and gives null. Non-string values in the file are skipped.
const QHash<QString, QString>* Bundle::table(const QString& localization) const {
    auto found = tables_.find(localization);
    if (found == tables_.end()) {
        std::optional<QHash<QString, QString>> loaded;
        const fs::path file = path_ / (localization.toStdString() + ".lproj") / "Localizable.json";
        if (const auto object = readJsonObject(file)) {
            QHash<QString, QString> texts;
            for (auto it = object->begin(); it != object->end(); ++it)
                if (it.value().isString()) texts.insert(it.key(), it.value().toString());
            loaded = std::move(texts);
        }
        found = tables_.emplace(localization, std::move(loaded)).first;
    }
    return found->second ? &*found->second : nullptr;
}

// Falls back to the key itself when no table has it. For example, with LANG=fr_FR and the key only
// in en.lproj, fr_FR, fr-FR and fr are missed and the English text is returned.
QString Bundle::localizedString(const QString& key) const {
    QStringList order = preferredLanguages();
    for (const char* fallback : {"en", "Base"})
        if (!order.contains(fallback)) order.append(fallback);
    // The environment is read before locking, and only the table cache needs the lock.
    std::lock_guard lock(mutex_);
    for (const QString& localization : order) {
        if (const auto* texts = table(localization)) {
            const auto text = texts->constFind(key);
            if (text != texts->constEnd()) return *text;
        }
    }
    return key;
}

// Takes LANGUAGE's colon-separated entries first, then only the first non-empty one of LC_ALL,
// LC_MESSAGES and LANG. For example, LANGUAGE=de:fr with LANG=en_US gives de, fr, en_US, en-US,
// en.
QStringList preferredLanguages() {
    QStringList out;
    if (const char* language = std::getenv("LANGUAGE"); language && *language)
        for (const QString& entry : QString::fromLocal8Bit(language).split(u':', Qt::SkipEmptyParts))
            addLanguage(out, entry);
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            addLanguage(out, QString::fromLocal8Bit(value));
            break;
        }
    }
    return out;
}

// Ignores a trailing slash, so "a/b.lproj/" gives "lproj", while "a/b" gives an empty string.
std::string pathExtension(const std::string& path) {
    fs::path p(path);
    if (!p.has_filename()) p = p.parent_path();
    const std::string ext = p.filename().extension().string();
    return ext.empty() ? std::string() : ext.substr(1);
}

std::optional<DirectoryEnumerator> DirectoryEnumerator::atPath(const fs::path& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return std::nullopt;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    if (ec) return std::nullopt;
    return DirectoryEnumerator(root, std::move(it));
}

// Advances before returning, so each entry is given once. The result is empty once the listing
// ends.
std::optional<std::string> DirectoryEnumerator::nextObject() {
    if (it_ == fs::recursive_directory_iterator()) return std::nullopt;
    const fs::path entry = it_->path();
    std::error_code ec;
    it_.increment(ec);
    // A failure to read further ends the listing rather than repeating an entry.
    if (ec) it_ = fs::recursive_directory_iterator();
    return entry.lexically_relative(root_).string();
}

BundleManager::BundleManager(fs::path mainBundlePath) : mainPath_(std::move(mainBundlePath)) {}

BundleManager& BundleManager::shared() {
    static BundleManager manager(executableFolder());
    return manager;
}

// Finds only bundles already opened by bundleWithPath.
std::shared_ptr<Bundle> BundleManager::bundleWithIdentifier(const std::string& identifier) const {
    std::lock_guard lock(mutex_);
    const auto found = byIdentifier_.find(identifier);
    return found == byIdentifier_.end() ? nullptr : found->second;
}

// Differently spelled paths to one folder share one Bundle, and a path that is not a folder gives
// null.
std::shared_ptr<Bundle> BundleManager::bundleWithPath(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return nullptr;
    fs::path key = fs::weakly_canonical(path, ec);
    if (ec) key = path.lexically_normal();
    std::lock_guard lock(mutex_);
    if (const auto found = byPath_.find(key); found != byPath_.end()) return found->second;
    auto bundle = std::make_shared<Bundle>(key, readIdentifier(key));
    byPath_.emplace(key, bundle);
    // The first bundle opened with an identifier keeps it.
    if (bundle->bundleIdentifier()) byIdentifier_.emplace(*bundle->bundleIdentifier(), bundle);
    return bundle;
}

// Without a Qt application object it uses the folder of /proc/self/exe, else the working
// directory, which is empty if that also fails.
fs::path executableFolder() {
    if (QCoreApplication::instance())
        return fs::path(QCoreApplication::applicationDirPath().toStdString());
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : exe.parent_path();
}

}  // namespace platform::bundle
