// The link launcher: which texts reach the desktop, and in which form. The launcher
// asks and opens on its own thread, so each case ends with a marker address and
// waits until the marker was opened: everything handed over before it is done then.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "tests/support/RecordingOpener.h"
#include "shared/ui/native/LinkLauncher.h"

using testing_support::RecordingOpener;
using Call = RecordingOpener::Call;

namespace {

// The .invalid top-level domain never resolves. MarkedOpener swallows this address, so it never
// appears among the recorded calls.
const QString kMarker = QStringLiteral("https://marker.invalid/");

// The recording opener, plus a way to wait until it was asked to open the marker.
class MarkedOpener : public RecordingOpener {
public:
    using RecordingOpener::RecordingOpener;
    // The marker bypasses the recording base, so calls() and opened() hold only the addresses
    // under test.
    void open(const QUrl& url) override {
        if (url.toString() == kMarker) {
            std::lock_guard lock(mutex_);
            markerOpened_ = true;
            changed_.notify_all();
            return;
        }
        RecordingOpener::open(url);
    }
    bool canOpen(const QUrl& url) override {
        // Short-circuiting skips the base for the marker. Its canOpen is then neither recorded nor
        // limited by setOpenableSchemes, so settle() works whatever schemes a test allows.
        return url.toString() == kMarker || RecordingOpener::canOpen(url);
    }
    void waitForMarker() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return markerOpened_; });
        // Resetting the flag lets one opener settle more than once; AsksCanOpenOnceBeforeOpening
        // settles twice on the same Launch.
        markerOpened_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool markerOpened_ = false;
};

struct Launch {
    std::shared_ptr<MarkedOpener> opener = std::make_shared<MarkedOpener>();
    ui::native::LinkLauncher launcher{opener};
    // Waits until the launcher has dealt with every address handed to it so far.
    void settle() {
        launcher.openLink(kMarker);
        opener->waitForMarker();
    }
};

}  // namespace

TEST(LinkLauncher, AsksCanOpenOnceBeforeOpening) {
    Launch l;
    l.launcher.openLink(QStringLiteral("https://example.com/channel?x=1"));
    l.settle();
    EXPECT_EQ(l.opener->calls(), (std::vector<Call>{{"canOpen", "https://example.com/channel?x=1"},
                                                    {"open", "https://example.com/channel?x=1"}}));
    l.launcher.openLink(QStringLiteral("http://example.com/"));
    l.settle();
    EXPECT_EQ(l.opener->calls().size(), 4u) << "each call asks once and opens once";
}

TEST(LinkLauncher, AddressThatCannotBeOpenedIsOnlyAsked) {
    Launch l;
    l.opener->setOpenableSchemes({QStringLiteral("https")});
    // dialNumber prefixes tel:, which is outside the openable set, so canOpen is recorded and
    // answers false, and no open follows.
    l.launcher.dialNumber(QStringLiteral("+15551234"));
    l.settle();
    EXPECT_EQ(l.opener->calls(), (std::vector<Call>{{"canOpen", "tel:+15551234"}}));
}

TEST(LinkLauncher, DialKeepsTheNumberUnchanged) {
    // Plus signs, dashes, parentheses, star and hash must all reach the opener as typed, after
    // tel:.
    for (const char* number : {"+15551234", "15551234", "+44-20-7946-0958", "(020)79460958", "*123#"}) {
        Launch l;
        l.launcher.dialNumber(QString::fromUtf8(number));
        l.settle();
        EXPECT_EQ(l.opener->opened(), QStringList{QStringLiteral("tel:") + QString::fromUtf8(number)}) << number;
    }
}

TEST(LinkLauncher, NumberWithBlanksIsNoAddress) {
    Launch l;
    // The blanks make the tel: text invalid, so it is dropped before the opener is even asked.
    l.launcher.dialNumber(QStringLiteral("+1 555 1234"));
    l.settle();
    EXPECT_TRUE(l.opener->calls().empty());
}

TEST(LinkLauncher, NothingHappensForTextsThatAreNotOpenableAddresses) {
    for (const char* text : {"", " ", "not an address", "www.example.com", "//example.com/x", "https://exa mple.com",
                             " https://example.com", "https://example.com ", "http://[::1", "javascript:alert(1)",
                             "file:///etc/passwd", "FILE:///etc/passwd", "mailto:a@example.com", "sms:+1555",
                             "x-custom:payload", "data:text/html,<b>x</b>", "-https://example.com"}) {
        Launch l;
        // Every scheme used in the list is made openable. An empty call list therefore shows that
        // the launcher itself refused each text, not the opener.
        l.opener->setOpenableSchemes({"http", "https", "tel", "javascript", "file", "mailto", "sms", "x-custom", "data"});
        l.launcher.openLink(QString::fromUtf8(text));
        l.settle();
        EXPECT_TRUE(l.opener->calls().empty()) << '"' << text << '"';
    }
}

TEST(LinkLauncher, SchemeLetterCaseIsNormalised) {
    Launch l;
    // The opener receives the scheme in lower case.
    l.launcher.openLink(QStringLiteral("HTTPS://example.com/"));
    l.settle();
    EXPECT_EQ(l.opener->opened(), QStringList{QStringLiteral("https://example.com/")});
}

// An opener whose answer waits until the test lets it go.
class HeldOpener : public MarkedOpener {
public:
    // Holds the launcher's thread inside canOpen until release(), after flagging that it was
    // asked. These members are separate from the base's private mutex and flag.
    bool canOpen(const QUrl& url) override {
        std::unique_lock lock(mutex_);
        asked_ = true;
        changed_.notify_all();
        // The wait drops the lock, so waitUntilAsked and release can run on the test thread while
        // the launcher's thread is held here.
        changed_.wait(lock, [this] { return released_; });
        lock.unlock();
        return MarkedOpener::canOpen(url);
    }
    void waitUntilAsked() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return asked_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool asked_ = false;
    bool released_ = false;
};

TEST(LinkLauncher, ATapReturnsBeforeTheDesktopHasAnswered) {
    auto opener = std::make_shared<HeldOpener>();
    ui::native::LinkLauncher launcher(opener);
    // Were the answer awaited here, these calls would never return.
    launcher.openLink(QStringLiteral("https://example.com/first"));
    launcher.dialNumber(QStringLiteral("+15551234"));
    opener->waitUntilAsked();
    // The launcher's thread is stuck in the first canOpen, so nothing can have been opened yet.
    EXPECT_TRUE(opener->opened().isEmpty());
    // released_ stays true, so every later canOpen, the marker's included, passes without
    // blocking.
    opener->release();
    launcher.openLink(kMarker);
    opener->waitForMarker();
    const QStringList expected{QStringLiteral("https://example.com/first"), QStringLiteral("tel:+15551234")};
    // The recorded order shows the queued addresses are served first in, first out, each asked and
    // then opened before the next.
    EXPECT_EQ(opener->calls(), (std::vector<Call>{{"canOpen", expected[0]}, {"open", expected[0]},
                                                  {"canOpen", expected[1]}, {"open", expected[1]}}));
}

// parse converts to true only for an absolute, valid address. Percent-encoded blanks pass, but a
// raw blank, an empty text or a relative path fails.
TEST(Opener, ParseNeedsAnAbsoluteValidAddress) {
    using platform::opener::Opener;
    EXPECT_TRUE(Opener::parse(QStringLiteral("tel:+15551234")));
    EXPECT_TRUE(Opener::parse(QStringLiteral("https://example.com/a%20b")));
    EXPECT_FALSE(Opener::parse(QString()));
    EXPECT_FALSE(Opener::parse(QStringLiteral("relative/path")));
    EXPECT_FALSE(Opener::parse(QStringLiteral("https://example.com/a b")));
}

TEST(XdgOpener, RefusedSchemesAreNeverHandedOn) {
    // The real opener refuses these schemes in canOpen itself, with no fake schemes set.
    platform::opener::XdgOpener opener;
    for (const char* text : {"javascript:alert(1)", "file:///etc/passwd", "mailto:a@example.com"}) {
        EXPECT_FALSE(opener.canOpen(QUrl(QString::fromUtf8(text)))) << text;
    }
}
