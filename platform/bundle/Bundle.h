#pragma once
// Resource bundles: folders whose name ends in ".bundle", each with an Info.json
// ({"identifier": "..."}) and per-localisation string tables
// (<bundle>/<lang>.lproj/Localizable.json, a flat JSON object of key -> text).
// A BundleManager knows the bundles opened so far, by identifier, and the
// main bundle folder (the folder that holds the executable).
#include <QHash>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::bundle {

class Bundle {
public:
    explicit Bundle(std::filesystem::path path, std::optional<std::string> identifier);

    const std::filesystem::path& bundlePath() const { return path_; }
    // Absent when the bundle has no readable Info.json or it names no identifier.
    const std::optional<std::string>& bundleIdentifier() const { return identifier_; }

    // The text of `key` in the default string table of the best localisation
    // (the preferred languages in order, then "en", then "Base"); the key
    // itself when no table holds it. Thread-safe.
    QString localizedString(const QString& key) const;

private:
    const QHash<QString, QString>* table(const QString& localization) const;

    std::filesystem::path path_;
    std::optional<std::string> identifier_;
    mutable std::mutex mutex_;
    mutable std::map<QString, std::optional<QHash<QString, QString>>> tables_;
};

// The user's preferred languages, most preferred first, from LANGUAGE
// (a colon-separated list), LC_ALL, LC_MESSAGES and LANG, in that order of
// precedence. "de_AT.UTF-8@euro" gives "de_AT", "de-AT" and "de". "C" and
// "POSIX" name no language.
QStringList preferredLanguages();

// The extension of the last component of a path, without the dot ("" when
// it has none); compared by callers exactly, letter case included.
std::string pathExtension(const std::string& path);

// Lists every entry below a folder at any depth, as paths relative to it, in
// the order the file system gives them. Symbolic links to folders are listed
// but not followed. Unreadable sub-folders are skipped.
class DirectoryEnumerator {
public:
    // Absent when `root` is not a folder that can be read.
    static std::optional<DirectoryEnumerator> atPath(const std::filesystem::path& root);
    // The next relative path, or nothing when the listing is exhausted.
    std::optional<std::string> nextObject();

private:
    DirectoryEnumerator(std::filesystem::path root, std::filesystem::recursive_directory_iterator it)
        : root_(std::move(root)), it_(std::move(it)) {}
    std::filesystem::path root_;
    std::filesystem::recursive_directory_iterator it_;
};

class BundleManager {
public:
    // A manager whose main bundle folder is `mainBundlePath`.
    explicit BundleManager(std::filesystem::path mainBundlePath);

    // The process-wide manager; its main bundle folder is the executable's folder.
    static BundleManager& shared();

    const std::filesystem::path& mainBundlePath() const { return mainPath_; }

    // A bundle opened earlier with this identifier, or null.
    std::shared_ptr<Bundle> bundleWithIdentifier(const std::string& identifier) const;

    // Opens the bundle folder at `path` and makes it known; null when `path`
    // is not a folder. Opening the same folder again gives the same bundle.
    std::shared_ptr<Bundle> bundleWithPath(const std::filesystem::path& path);

private:
    std::filesystem::path mainPath_;
    mutable std::mutex mutex_;
    std::map<std::filesystem::path, std::shared_ptr<Bundle>> byPath_;
    std::map<std::string, std::shared_ptr<Bundle>> byIdentifier_;
};

// The folder that holds the running executable.
std::filesystem::path executableFolder();

}  // namespace platform::bundle
