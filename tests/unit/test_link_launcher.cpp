#include <gtest/gtest.h>

#include "support/RecordingOpener.h"
#include "shared/ui/native/LinkLauncher.h"

using testing_support::RecordingOpener;
using Call = RecordingOpener::Call;

namespace {

struct Launch {
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    ui::native::LinkLauncher launcher{opener};
};

}  // namespace

TEST(LinkLauncher, AsksCanOpenOnceBeforeOpening) {
    Launch l;
    l.launcher.openLink(QStringLiteral("https://example.com/channel?x=1"));
    EXPECT_EQ(l.opener->calls(), (std::vector<Call>{{"canOpen", "https://example.com/channel?x=1"},
                                                    {"open", "https://example.com/channel?x=1"}}));
    l.launcher.openLink(QStringLiteral("http://example.com/"));
    EXPECT_EQ(l.opener->calls().size(), 4u) << "each call asks once and opens once";
}

TEST(LinkLauncher, AddressThatCannotBeOpenedIsOnlyAsked) {
    Launch l;
    l.opener->setOpenableSchemes({QStringLiteral("https")});
    l.launcher.dialNumber(QStringLiteral("+15551234"));
    EXPECT_EQ(l.opener->calls(), (std::vector<Call>{{"canOpen", "tel:+15551234"}}));
}

TEST(LinkLauncher, DialKeepsTheNumberUnchanged) {
    for (const char* number : {"+15551234", "15551234", "+44-20-7946-0958", "(020)79460958", "*123#"}) {
        Launch l;
        l.launcher.dialNumber(QString::fromUtf8(number));
        EXPECT_EQ(l.opener->opened(), QStringList{QStringLiteral("tel:") + QString::fromUtf8(number)}) << number;
    }
}

TEST(LinkLauncher, NumberWithBlanksIsNoAddress) {
    Launch l;
    l.launcher.dialNumber(QStringLiteral("+1 555 1234"));
    EXPECT_TRUE(l.opener->calls().empty());
}

TEST(LinkLauncher, NothingHappensForTextsThatAreNotOpenableAddresses) {
    for (const char* text : {"", " ", "not an address", "www.example.com", "//example.com/x", "https://exa mple.com",
                             " https://example.com", "https://example.com ", "http://[::1", "javascript:alert(1)",
                             "file:///etc/passwd", "FILE:///etc/passwd", "mailto:a@example.com", "sms:+1555",
                             "x-custom:payload", "data:text/html,<b>x</b>", "-https://example.com"}) {
        Launch l;
        l.opener->setOpenableSchemes({"http", "https", "tel", "javascript", "file", "mailto", "sms", "x-custom", "data"});
        l.launcher.openLink(QString::fromUtf8(text));
        EXPECT_TRUE(l.opener->calls().empty()) << '"' << text << '"';
    }
}

TEST(LinkLauncher, SchemeLetterCaseIsNormalised) {
    Launch l;
    l.launcher.openLink(QStringLiteral("HTTPS://example.com/"));
    EXPECT_EQ(l.opener->opened(), QStringList{QStringLiteral("https://example.com/")});
}

TEST(Opener, ParseNeedsAnAbsoluteValidAddress) {
    using platform::opener::Opener;
    EXPECT_TRUE(Opener::parse(QStringLiteral("tel:+15551234")));
    EXPECT_TRUE(Opener::parse(QStringLiteral("https://example.com/a%20b")));
    EXPECT_FALSE(Opener::parse(QString()));
    EXPECT_FALSE(Opener::parse(QStringLiteral("relative/path")));
    EXPECT_FALSE(Opener::parse(QStringLiteral("https://example.com/a b")));
}

TEST(XdgOpener, RefusedSchemesAreNeverHandedOn) {
    platform::opener::XdgOpener opener;
    for (const char* text : {"javascript:alert(1)", "file:///etc/passwd", "mailto:a@example.com"}) {
        EXPECT_FALSE(opener.canOpen(QUrl(QString::fromUtf8(text)))) << text;
    }
}
