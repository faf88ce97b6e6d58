/*
 * Tests bundle lookup, one-time bundle location, localized strings, the parsing of locale
 * variables and the generated MR accessors. BundleManager and locateBundle are tested against
 * folder trees written into a fresh temporary directory. LocatedBundle is checked for running its
 * locator once on success across threads and again after each failure. Localized lookups and
 * preferredLanguages are table-driven over locale variables, which Env clears and restores around
 * each case. The MR tests read the bundle that is built beside the test executable.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <thread>

#include "platform/bundle/Bundle.h"
#include "shared/resources/MR.h"
#include "tests/support/TestNames.h"

namespace fs = std::filesystem;
using com::velmorin::shared::LocatedBundle;
using com::velmorin::shared::locateBundle;
using com::velmorin::shared::MR;
using platform::bundle::Bundle;
using platform::bundle::BundleManager;

namespace {

// The MR accessors look for this identifier, and the failure messages checked below embed it.
constexpr const char* kId = "com.velmorin.shared.MR";

// ofstream does not create folders, so the parents are made first. The temporary stream is flushed
// and closed at the end of the statement.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A bundle folder with an identifier and string tables per localisation.
void makeBundle(const fs::path& dir, const std::string& id,
                const std::map<std::string, std::string>& tables = {}) {
    // The id is spliced into the JSON unescaped, so it must not contain quotes or backslashes.
    write(dir / "Info.json", "{\"identifier\": \"" + id + "\"}");
    // For example, "pt-BR" becomes pt-BR.lproj/Localizable.json inside the bundle folder.
    for (const auto& [lang, json] : tables) write(dir / (lang + ".lproj") / "Localizable.json", json);
}

// Only std::invalid_argument is caught; any other exception escapes to the test. The "no failure"
// result makes a missing throw show up as a mismatched message.
std::string failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "no failure";
}

// Sets the locale variables for one test and restores them afterwards.
class Env {
public:
    // All four variables are saved and cleared first, so a locale inherited from the shell cannot
    // leak into a case that sets only some of them.
    Env(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(name);
        }
        for (const auto& [name, value] : values) setenv(name, value, 1);
    }
    // Restores the values saved at construction, including any that a test overwrote with setenv
    // after building the Env. Variables that were absent are unset again.
    ~Env() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Each test gets its own temporary directory, which QTemporaryDir removes when the fixture is
// destroyed.
class BundleLookup : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    fs::path root() const { return fs::path(tmp.path().toStdString()); }
};

}  // namespace

// Opening by path registers the bundle with the manager. The lookup must therefore return that
// same pointer, since scanning the missing main folder would fail.
TEST_F(BundleLookup, KnownBundleIsReturnedWithoutScanning) {
    makeBundle(root() / "elsewhere" / "strings.bundle", kId);
    // The main folder does not exist: a scan would fail.
    BundleManager manager(root() / "missing-main");
    const auto opened = manager.bundleWithPath(root() / "elsewhere" / "strings.bundle");
    ASSERT_TRUE(opened);
    EXPECT_EQ(locateBundle(manager, kId), opened);
}

// The bundle sits three folders deep. A bundle with another identifier and a plain file are placed
// alongside to make sure the scan skips over them.
TEST_F(BundleLookup, BundleAtAnyDepthIsFoundByTheScan) {
    makeBundle(root() / "Resources" / "deep" / "er" / "anything.bundle", kId);
    makeBundle(root() / "other.bundle", "com.example.other");
    write(root() / "notes.txt", "x");
    BundleManager manager(root());
    // The manager does not know the identifier before the lookup, so only the scan can find it.
    ASSERT_EQ(manager.bundleWithIdentifier(kId), nullptr);
    const auto found = locateBundle(manager, kId);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->bundlePath(), fs::canonical(root() / "Resources" / "deep" / "er" / "anything.bundle"));
    // Every bundle met on the way was opened.
    EXPECT_NE(manager.bundleWithIdentifier("com.example.other"), nullptr);
}

// None of these four names has the exact lowercase extension "bundle", so the scan opens nothing
// and the lookup fails.
TEST_F(BundleLookup, ExtensionDifferingInLetterCaseIsNotOpened) {
    makeBundle(root() / "a" / "strings.Bundle", kId);
    makeBundle(root() / "strings.BUNDLE", kId);
    makeBundle(root() / "bundle", kId);
    makeBundle(root() / ".bundle", kId);
    BundleManager manager(root());
    EXPECT_EQ(failureOf([&] { locateBundle(manager, kId); }),
              "bundle with identifier com.velmorin.shared.MR not found");
}

// A folder that does not exist and a path that names a file both fail the same way, before any
// identifier search.
TEST_F(BundleLookup, MainFolderThatCannotBeListedFails) {
    BundleManager manager(root() / "missing");
    EXPECT_EQ(failureOf([&] { locateBundle(manager, kId); }), "Required value was null.");
    write(root() / "file", "x");
    BundleManager onFile(root() / "file");
    EXPECT_EQ(failureOf([&] { locateBundle(onFile, kId); }), "Required value was null.");
}

// One bundle has no Info.json and the other has unparsable JSON, so neither yields an identifier.
// The folder still opens as a bundle, while a path with no folder gives nullptr.
TEST_F(BundleLookup, BundleWithoutInfoIsOpenedButHasNoIdentifier) {
    fs::create_directories(root() / "bare.bundle");
    write(root() / "broken.bundle" / "Info.json", "{not json");
    BundleManager manager(root());
    EXPECT_EQ(failureOf([&] { locateBundle(manager, kId); }),
              "bundle with identifier com.velmorin.shared.MR not found");
    const auto bare = manager.bundleWithPath(root() / "bare.bundle");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->bundleIdentifier());
    EXPECT_EQ(manager.bundleWithPath(root() / "nothing-here.bundle"), nullptr);
}

// Eight threads each register as a requester and then call get. The locator spins until all eight
// have registered, so every later get overlaps the first location. The count of 1 shows the other
// threads waited and shared its result.
TEST(LocatedBundleOnce, LaterRequestsOnAnyThreadDoNotLocateAgain) {
    std::atomic<int> locations{0};
    std::atomic<int> requesters{0};
    const auto bundle = std::make_shared<Bundle>("/nowhere", kId);
    std::vector<std::shared_ptr<Bundle>> seen(8);
    LocatedBundle located([&] {
        ++locations;
        // Keep the first location under way until every thread is about to ask.
        while (requesters.load() < static_cast<int>(seen.size())) std::this_thread::yield();
        return bundle;
    });
    std::vector<std::thread> threads;
    for (auto& s : seen)
        threads.emplace_back([&located, &requesters, &s] {
            ++requesters;
            s = located.get();
        });
    for (auto& t : threads) t.join();
    for (const auto& s : seen) EXPECT_EQ(s, bundle);
    EXPECT_EQ(located.get(), bundle);
    EXPECT_EQ(locations.load(), 1);
}

// Attempts 1 and 2 throw and attempt 3 succeeds. A failure is passed on to the caller and is not
// cached, so the next get, on any thread, tries again. Once a bundle is found, later gets reuse
// it, which is why the count stays at 3.
TEST(LocatedBundleOnce, FailedLocationReachesTheRequesterAndIsTriedAgain) {
    std::atomic<int> attempts{0};
    const auto bundle = std::make_shared<Bundle>("/nowhere", kId);
    LocatedBundle located([&]() -> std::shared_ptr<Bundle> {
        if (++attempts < 3) throw std::invalid_argument("bundle with identifier com.velmorin.shared.MR not found");
        return bundle;
    });
    EXPECT_THROW(located.get(), std::invalid_argument);
    // The retry may come from another thread.
    std::thread([&] { EXPECT_THROW(located.get(), std::invalid_argument); }).join();
    std::shared_ptr<Bundle> fromThread;
    std::thread([&] { fromThread = located.get(); }).join();
    EXPECT_EQ(fromThread, bundle);
    EXPECT_EQ(located.get(), bundle);
    EXPECT_EQ(attempts.load(), 3);
}

// One case holds the locale variables to set, the key to look up and the text expected back.
struct TextCase {
    std::vector<std::pair<const char*, const char*>> env;
    const char* key;
    const char* text;
};

class LocalizedText : public BundleLookup, public ::testing::WithParamInterface<TextCase> {};

// The English table is complete, while the German and Brazilian Portuguese tables hold only
// title_captain. This lets the cases test fallback to English.
TEST_P(LocalizedText, FollowsThePreferredLanguage) {
    makeBundle(root() / "t.bundle", kId,
               {{"en", R"({"title_captain": "Captain", "only_en": "English only"})"},
                {"de", R"({"title_captain": "Kapitän"})"},
                {"pt-BR", R"({"title_captain": "Capitão"})"}});
    const auto bundle = std::make_shared<Bundle>(root() / "t.bundle", kId);
    const auto& c = GetParam();
    // The empty Env clears all four variables, and its destructor undoes the setenv calls that
    // follow.
    Env env({});
    for (const auto& [name, value] : c.env) setenv(name, value, 1);
    EXPECT_EQ(bundle->localizedString(QString::fromUtf8(c.key)), QString::fromUtf8(c.text));
}

// The cases check priority and fallback. In "fr:de" there is no French table, so German wins over
// LANG. LC_ALL overrides LANG. pt_BR reaches the pt-BR table. French, C, and keys missing from
// German fall back to English. A key missing everywhere comes back as itself, and an empty key
// gives empty.
INSTANTIATE_TEST_SUITE_P(
    Table, LocalizedText,
    ::testing::Values(TextCase{{}, "title_captain", "Captain"},
                      TextCase{{{"LANG", "de_DE.UTF-8"}}, "title_captain", "Kapitän"},
                      TextCase{{{"LANGUAGE", "fr:de"}, {"LANG", "en_US.UTF-8"}}, "title_captain", "Kapitän"},
                      TextCase{{{"LC_ALL", "de_AT.UTF-8@euro"}, {"LANG", "en_GB"}}, "title_captain", "Kapitän"},
                      TextCase{{{"LC_MESSAGES", "pt_BR.UTF-8"}}, "title_captain", "Capitão"},
                      TextCase{{{"LANG", "fr_FR.UTF-8"}}, "title_captain", "Captain"},
                      TextCase{{{"LANG", "C"}}, "title_captain", "Captain"},
                      TextCase{{{"LANG", "de_DE"}}, "only_en", "English only"},
                      TextCase{{{"LANG", "de_DE"}}, "title_missing", "title_missing"},
                      TextCase{{}, "", ""}),
    [](const auto& info) {
        // The label is built from the variable names, their values and the key, or "no_locale" and
        // "no key" when these are absent. It is then passed to testName.
        std::string label = info.param.env.empty() ? "no_locale" : "";
        for (const auto& [name, value] : info.param.env) label += std::string(name) + " " + value + " ";
        return testName(label + " " + (*info.param.key ? info.param.key : "no key"));
    });

// With no English table and no Italian one, the Base table is used. A key that Base lacks comes
// back as itself.
TEST_F(BundleLookup, BaseTableServesWhenThereIsNoEnglishOne) {
    makeBundle(root() / "b.bundle", kId, {{"Base", R"({"title_others": "Others"})"}});
    Env env({{"LANG", "it_IT.UTF-8"}});
    Bundle bundle(root() / "b.bundle", kId);
    EXPECT_EQ(bundle.localizedString("title_others"), "Others");
    EXPECT_EQ(bundle.localizedString("title_home"), "title_home");
}

// The table is a JSON array instead of an object, so it yields no texts and the key is returned.
TEST_F(BundleLookup, MalformedTableGivesTheKeys) {
    makeBundle(root() / "m.bundle", kId, {{"en", R"(["title_home"])"}});
    Bundle bundle(root() / "m.bundle", kId);
    EXPECT_EQ(bundle.localizedString("title_home"), "title_home");
}

// Only the last path component counts, and its letter case is kept. A trailing slash is ignored,
// and a last component without a dot gives "".
TEST(PathExtension, ExactLastExtension) {
    using platform::bundle::pathExtension;
    EXPECT_EQ(pathExtension("a/b/strings.bundle"), "bundle");
    EXPECT_EQ(pathExtension("strings.Bundle"), "Bundle");
    EXPECT_EQ(pathExtension("x.tar.bundle"), "bundle");
    EXPECT_EQ(pathExtension("a.bundle/"), "bundle");
    EXPECT_EQ(pathExtension("a.bundle/file"), "");
    EXPECT_EQ(pathExtension("bundle"), "");
    EXPECT_EQ(pathExtension(""), "");
}

struct LanguagesCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> env;
    QStringList languages;
};

// Makes gtest print the case name when a parameter is shown, instead of its raw bytes.
void PrintTo(const LanguagesCase& c, std::ostream* os) { *os << c.name; }

class PreferredLanguages : public ::testing::TestWithParam<LanguagesCase> {};

TEST_P(PreferredLanguages, FromTheLocaleVariables) {
    Env env({});
    for (const auto& [name, value] : GetParam().env) setenv(name, value, 1);
    EXPECT_EQ(platform::bundle::preferredLanguages(), GetParam().languages);
}

// Entries from LANGUAGE come first, then LANG. Each entry expands to itself, its hyphenated form
// and the bare language, with the codeset dropped. C and POSIX, even with a territory or codeset,
// contribute nothing. "ca" is a real language and is not mistaken for C.
INSTANTIATE_TEST_SUITE_P(
    Table, PreferredLanguages,
    ::testing::Values(
        LanguagesCase{"LanguageListThenLang", {{"LANGUAGE", "pt_BR:fr"}, {"LANG", "de_DE.UTF-8"}},
                      {"pt_BR", "pt-BR", "pt", "fr", "de_DE", "de-DE", "de"}},
        LanguagesCase{"CWithTerritory", {{"LANG", "C_xx"}}, {}},
        LanguagesCase{"PosixWithTerritory", {{"LC_ALL", "POSIX_xx.UTF-8"}}, {}},
        LanguagesCase{"CUtf8", {{"LANG", "C.UTF-8"}}, {}},
        LanguagesCase{"CInTheLanguageList", {{"LANGUAGE", "C:POSIX_xx:de"}, {"LANG", "C_xx"}}, {"de"}},
        LanguagesCase{"LanguageNamedLikeC", {{"LANG", "ca_ES"}}, {"ca_ES", "ca-ES", "ca"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The check on r->localized() against r->resourceId requires a real text for every listed
// resource, because a missing key would come back as its own id.
TEST(MRAccessor, TextsOfTheBuiltBundle) {
    Env env({{"LANG", "en_US.UTF-8"}});
    const auto& s = MR::strings();
    EXPECT_EQ(s.title_home.localized(), "Velmorin");
    EXPECT_EQ(s.title_captain.localized(), "Captain");
    EXPECT_EQ(s.title_nomination.localized(), "Nominated");
    EXPECT_EQ(s.title_eliminated.localized(), "Evicted");
    EXPECT_EQ(s.title_others.localized(), "Others");
    EXPECT_EQ(s.error_empty_contestant.localized(), "No contestants yet");
    for (const auto* r : {&s.app_name, &s.title_home, &s.title_captain, &s.error_empty_contestant, &s.title_youtubers,
                          &s.error_empty_youtube, &s.title_nomination, &s.title_others, &s.title_eliminated}) {
        EXPECT_EQ(r->bundle, MR::bundle());
        EXPECT_NE(r->localized(), r->resourceId) << "no text for " << r->resourceId.toStdString();
    }
    EXPECT_EQ(MR::bundle()->bundleIdentifier(), std::optional<std::string>(kId));
    // The bundle lies beside the executable.
    EXPECT_EQ(MR::bundle()->bundlePath().parent_path(), fs::canonical(platform::bundle::executableFolder()));
}

// The strings accessor and all six nested accessors point at the one bundle that MR::bundle()
// returns.
TEST(MRAccessor, NestedAccessorsShareTheBundle) {
    const auto bundle = MR::strings().nsBundle;
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle, MR::bundle());
    for (const auto* nested : {&MR::plurals(), &MR::images(), &MR::fonts(), &MR::files(), &MR::colors(), &MR::assets()})
        EXPECT_EQ(nested->nsBundle, bundle);
}

// The QML-facing singleton follows the same rule: it returns the text when one exists and the key
// otherwise.
TEST(MRAccessor, QmlStringsGiveTextsOrTheKey) {
    com::velmorin::shared::StringsSingleton strings;
    EXPECT_EQ(strings.get("title_home"), "Velmorin");
    EXPECT_EQ(strings.get("no_such_key"), "no_such_key");
}
