// The dark setting from the desktop portal: asked without waiting, followed when the
// answer comes and on every later change. A private bus daemon carries a stand-in
// portal that answers only when the test lets it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>

#include <functional>
#include <optional>

#include "shared/ui/theme/Theme.h"

namespace {

// The portal's Settings interface; Read answers only when answer() is called.
class StandInPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Keeps the connection on which replies and signals are sent.
    explicit StandInPortal(QDBusConnection bus) : bus_(std::move(bus)) {}
    // True from the held Read until answer() replies to it.
    bool asked() const { return pending_.has_value(); }
    // Call only after asked() is true: it replies to the held message and clears it, so asked()
    // goes false again.
    void answer(uint colorScheme) {
        // The portal's answer is a variant that holds a variant.
        const QVariant inner = QVariant::fromValue(QDBusVariant(colorScheme));
        bus_.send(pending_->createReply(QVariant::fromValue(QDBusVariant(inner))));
        pending_.reset();
    }
    // Sends SettingChanged from the portal path with namespace, key and the new value, as a later
    // change would arrive.
    void change(uint colorScheme) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(colorScheme));
        bus_.send(signal);
    }

public slots:
    // For the colour-scheme key the reply is delayed and the message kept, so the returned empty
    // variant is not sent; other keys are answered at once with it.
    QDBusVariant Read(const QString& ns, const QString& key, const QDBusMessage& message) {
        if (ns == u"org.freedesktop.appearance" && key == u"color-scheme") {
            message.setDelayedReply(true);
            pending_ = message;
        }
        return {};
    }

private:
    QDBusConnection bus_;
    std::optional<QDBusMessage> pending_;
};

class PortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        qunsetenv("VELMORIN_DARK");
        // --nofork keeps the daemon as this child process so kill() ends it; --print-address=1
        // writes its address to standard output, read below.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon.waitForStarted(30000));
        while (!daemon.canReadLine()) ASSERT_TRUE(daemon.waitForReadyRead(30000)) << "no bus address";
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        // A connection of its own, under its own name, so the application's separate "app"
        // connection reaches the portal through the daemon.
        QDBusConnection portalBus = QDBusConnection::connectToBus(address, QStringLiteral("portal"));
        ASSERT_TRUE(portalBus.isConnected());
        portal = std::make_unique<StandInPortal>(portalBus);
        // Exports the public slots, which makes Read a callable bus method at the path the
        // application uses.
        ASSERT_TRUE(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal.get(),
                                             QDBusConnection::ExportAllSlots));
        // The well-known name the application addresses its calls to.
        ASSERT_TRUE(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }
    void TearDown() override {
        // The portal object goes first; both named connections are then closed before the daemon
        // they use is killed.
        portal.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("app"));
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        daemon.kill();
        daemon.waitForFinished();
    }
    // Turns the event loop until `done`; the limit only ends a hung test.
    static bool waitFor(const std::function<bool()>& done) {
        QDeadlineTimer limit(30000);
        while (!done()) {
            if (limit.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    QProcess daemon;
    QString address;
    std::unique_ptr<StandInPortal> portal;
};

}  // namespace

// Before any answer the appearance comes from the palette and is not dark; an answer of 1 makes it
// dark, and later signals of 2 and 1 switch it off and on.
TEST_F(PortalTest, StartsInThePalettesAppearanceAndFollowsTheAnswerWhenItComes) {
    ui::theme::SystemAppearance appearance(QDBusConnection::connectToBus(address, QStringLiteral("app")));
    // The constructor has returned while the portal holds its answer.
    EXPECT_EQ(appearance.source(), "palette");
    EXPECT_FALSE(appearance.dark());
    ASSERT_TRUE(waitFor([&] { return portal->asked(); }));
    EXPECT_EQ(appearance.source(), "palette");
    portal->answer(1);
    ASSERT_TRUE(waitFor([&] { return appearance.dark(); }));
    EXPECT_EQ(appearance.source(), "portal");
    portal->change(2);
    ASSERT_TRUE(waitFor([&] { return !appearance.dark(); }));
    portal->change(1);
    ASSERT_TRUE(waitFor([&] { return appearance.dark(); }));
}

// The held Read is never answered here; the signal alone must set dark and switch the source to
// the portal.
TEST_F(PortalTest, AChangeBeforeTheAnswerIsFollowedToo) {
    ui::theme::SystemAppearance appearance(QDBusConnection::connectToBus(address, QStringLiteral("app")));
    ASSERT_TRUE(waitFor([&] { return portal->asked(); }));
    portal->change(1);
    ASSERT_TRUE(waitFor([&] { return appearance.dark(); }));
    EXPECT_EQ(appearance.source(), "portal");
}

#include "test_theme_portal.moc"
