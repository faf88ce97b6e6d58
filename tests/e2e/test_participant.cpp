// A fan's way to a contestant's page and out to a vote: home, a season, a nominated
// contestant, a vote, and back twice. The desktop's URL handlers are stand-in scripts
// first on PATH that record the address they are handed.
#include "tests/e2e/AppFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include "platform/navigator/Navigator.h"

namespace {

constexpr const char* kSeason = "Velmorin Season 4";

}  // namespace

class ParticipantE2E : public AppFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(handlers_.isValid());
        record_ = handlers_.filePath(QStringLiteral("opened.txt"));
        writeScript(QStringLiteral("xdg-mime"), QStringLiteral("#!/bin/sh\necho recorder.desktop\n"));
        writeScript(QStringLiteral("xdg-open"),
                    QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(record_));
        path_ = qgetenv("PATH");
        qputenv("PATH", handlers_.path().toLocal8Bit() + ':' + path_);
        AppFixture::SetUp();
    }
    void TearDown() override {
        AppFixture::TearDown();
        qputenv("PATH", path_);
    }

    QQuickItem* first(const QString& name, const std::function<bool(QQuickItem*)>& pred) {
        for (QQuickItem* item : all(name))
            if (pred(item)) return item;
        return nullptr;
    }
    QString topKey() { return navigator()->top() ? navigator()->top()->key() : QString(); }

    // Whether the item lies wholly inside the window.
    bool inWindow(QQuickItem* item) {
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return r.width() > 0 && r.height() > 0 && QRectF(QPointF(), window().size()).contains(r);
    }

    // Taps the item found by `find` until `done` holds: a loading dialog may still cover
    // the screen for a moment after its content arrived.
    void tapUntil(const std::function<QQuickItem*()>& find, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 5 && !done(); ++attempt) {
            QQuickItem* item = nullptr;
            ASSERT_TRUE(waitFor([&] { return (item = find()) != nullptr; }));
            tap(item);
            waitFor(done, 2000);
        }
        ASSERT_TRUE(done());
    }

    // Home, the season, then the first contestant card whose nominated flag is `nominated`.
    void openContestant(bool nominated) {
        tapUntil(
            [&] {
                return first(QStringLiteral("showCard"), [&](QQuickItem* card) {
                    return inWindow(card) && card->property("record").toMap().value(QStringLiteral("title")).toString() ==
                                                 QLatin1String(kSeason);
                });
            },
            [&] { return topKey() == u"ui.detail.ShowDetailScreen"; });
        tapUntil(
            [&] {
                return first(QStringLiteral("contestantCard"), [&](QQuickItem* c) {
                    return c->property("nominated").toBool() == nominated && inWindow(c);
                });
            },
            [&] { return topKey() == u"ui.participant.ParticipantDetailScreen"; });
        ASSERT_TRUE(waitFor([&] { return findItem(QStringLiteral("participantBody")) != nullptr; }));
    }

    QStringList opened() {
        QFile f(record_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Scrolls the participant's column so that `item` stands in the middle of the window. The
    // column still grows while the full picture loads above the item, so this scrolls again
    // until the item has stayed inside the window for two passes in a row.
    void scrollTo(QQuickItem* item) {
        QQuickItem* body = findItem(QStringLiteral("participantBody"));
        ASSERT_NE(body, nullptr);
        int settled = 0;
        ASSERT_TRUE(waitFor([&] {
            const qreal inContent = item->mapToItem(body->property("contentItem").value<QQuickItem*>(), QPointF()).y();
            const qreal maxY = std::max(0.0, body->property("contentHeight").toReal() - body->height());
            body->setProperty("contentY", std::clamp(inContent - body->height() / 2, 0.0, maxY));
            settled = inWindow(item) ? settled + 1 : 0;
            return settled >= 2;
        }));
    }

private:
    void writeScript(const QString& name, const QString& body) {
        QFile f(handlers_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body.toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QTemporaryDir handlers_;
    QString record_;
    QByteArray path_;
};

TEST_F(ParticipantE2E, FromHomeToAVoteAndBackTwice) {
    openContestant(true);

    // The first official vote is a web address; the last row is the missed call.
    QQuickItem* web = nullptr;
    ASSERT_TRUE(waitFor([&] { return (web = findItem(QStringLiteral("voteRow"))) != nullptr; }));
    EXPECT_EQ(web->property("title").toString(), QStringLiteral("Vote on the Velmorin website"));
    scrollTo(web);
    tap(web);
    ASSERT_TRUE(waitFor([&] { return opened().size() == 1; })) << opened().join(u' ').toStdString();
    EXPECT_EQ(opened(), QStringList{QStringLiteral("https://vote.example.org/velmorin/season-4")});

    QQuickItem* missed = first(QStringLiteral("voteRow"), [](QQuickItem* row) {
        return row->property("title").toString().startsWith(QLatin1String("Missed Call to +91"));
    });
    ASSERT_NE(missed, nullptr);
    const QString number = missed->property("title").toString().mid(QStringLiteral("Missed Call to +91").size());
    scrollTo(missed);
    tap(missed);
    ASSERT_TRUE(waitFor([&] { return opened().size() == 2; })) << opened().join(u' ').toStdString();
    EXPECT_EQ(opened().last(), QStringLiteral("tel:+91") + number);

    // Back to the season, then back home.
    QQuickItem* body = findItem(QStringLiteral("participantBody"));
    body->setProperty("contentY", body->property("originY").toReal() - body->property("topMargin").toReal());
    ASSERT_TRUE(nextFrame());
    tap(findItem(QStringLiteral("backButton")));
    ASSERT_TRUE(waitFor([&] { return topKey() == u"ui.detail.ShowDetailScreen"; }));
    tapUntil([&] { return findItem(QStringLiteral("showDetailBackButton")); },
             [&] { return navigator()->size() == 1; });
    EXPECT_EQ(topKey(), QStringLiteral("ui.home.HomeScreen"));
}

// The contestant's page for a nominated and a non-nominated contestant, light and dark,
// into <build>/screenshots.
TEST_F(ParticipantE2E, Screenshot) {
    for (const bool nominated : {true, false}) {
        setDark(false);
        openContestant(nominated);
        if (HasFatalFailure()) return;
        const QString name = nominated ? QStringLiteral("participant-nominated") : QStringLiteral("participant-other");
        saveScreenshot(name + QStringLiteral("-light"));
        setDark(true);
        saveScreenshot(name + QStringLiteral("-dark"));
        // Back home for the next round.
        navigator()->pop();
        navigator()->pop();
        ASSERT_TRUE(waitFor([&] { return navigator()->size() == 1; }));
    }
}
