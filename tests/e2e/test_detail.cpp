// A season's screen in the whole application on the sample catalogue: home, a season,
// back, and the same season again with a fresh model.
#include "tests/e2e/AppFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThreadPool>

#include "platform/material/MaterialTheme.h"
#include "shared/ui/detail/ShowDetailScreen.h"
#include "shared/ui/home/HomeScreen.h"

namespace {

// The sample season with the most contestants, and the index of its card on the home screen.
struct Season {
    int index = -1;
    QString title;
    QString firstName;  // the first contestant in its file
};

Season sampleSeason() {
    QFile file(QStringLiteral(VELMORIN_CATALOGUE_DIR "/json/shows.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonArray shows = QJsonDocument::fromJson(file.readAll()).object().value("shows").toArray();
    Season best;
    qsizetype most = 0;
    for (int i = 0; i < shows.size(); ++i) {
        const QString moreInfo = shows[i].toObject().value("more_info").toString();
        const QString name = moreInfo.section('/', -1);
        QFile detail(QStringLiteral(VELMORIN_CATALOGUE_DIR "/json/shows/") + name);
        if (name.isEmpty() || !detail.open(QIODevice::ReadOnly)) continue;
        const QJsonArray participants =
            QJsonDocument::fromJson(detail.readAll()).object().value("participants").toArray();
        if (participants.size() <= most) continue;
        most = participants.size();
        best = {i, shows[i].toObject().value("title").toString(),
                participants.first().toObject().value("name").toString()};
    }
    return best;
}

}  // namespace

class DetailE2E : public AppFixture {
protected:
    ui::detail::ShowDetailScreen* detailScreen() {
        return qobject_cast<ui::detail::ShowDetailScreen*>(navigator()->top());
    }
    // Whether the home screen shows its seasons with no loading dialog over them.
    bool seasonsShown(const Season& season) {
        auto* home = qobject_cast<ui::home::HomeScreen*>(navigator()->top());
        return home && home->model() && home->model()->status() == ui::home::HomeScreenModel::Status::Success &&
               all("showCard").size() > season.index && !popupShown();
    }
    // Taps the season's card until its screen opens: the home screen may begin to fetch again
    // (and its loading dialog take the tap) just after it looked ready.
    void tapSeason(const Season& season) {
        ASSERT_TRUE(waitFor([&] {
            if (seasonsShown(season)) tap(all("showCard").at(season.index));
            return detailScreen() != nullptr;
        }));
    }
    // Taps the season's card on the home screen and waits for its contestant cards.
    void openSeason(const Season& season) {
        tapSeason(season);
        ASSERT_TRUE(waitFor([&] { return !all("contestantCard").isEmpty() && !popupShown(); }));
        ASSERT_TRUE(nextFrame());
    }
};

TEST_F(DetailE2E, ASeasonBackAndTheSameSeasonAgain) {
    const Season season = sampleSeason();
    ASSERT_GE(season.index, 0) << "the sample catalogue has a season with contestants";

    openSeason(season);
    EXPECT_EQ(detailScreen()->title(), season.title);
    EXPECT_TRUE(textsIn(findItem("showDetailTopBar")).contains(season.title));
    EXPECT_FALSE(all("sectionHeading").isEmpty());
    bool firstShown = false;
    for (QQuickItem* card : all("contestantCard")) firstShown |= textsIn(card).contains(season.firstName);
    EXPECT_TRUE(firstShown) << season.firstName.toStdString();
    const QPointer<ui::detail::ShowDetailModel> firstModel = detailScreen()->model();

    tap(findItem("showDetailBackButton"));
    ASSERT_TRUE(waitFor([&] { return navigator()->size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return firstModel.isNull(); }));  // disposed with its screen
    EXPECT_EQ(findItem("showDetailTopBar"), nullptr);

    tapSeason(season);
    // A fresh model (the first one is gone), which fetches the season again.
    ASSERT_TRUE(waitFor([&] { return !all("contestantCard").isEmpty(); }));
    EXPECT_EQ(detailScreen()->model()->status(), ui::detail::ShowDetailModel::Status::SUCCESS);
}

// The first screen with icons finds the icon font loaded: a font added while the window has
// text would make it lay all of that text out again and drop its glyphs at the next frame.
TEST_F(DetailE2E, TheFirstIconsLeaveTheFontsAsTheyAre) {
    const Season season = sampleSeason();
    ASSERT_GE(season.index, 0);
    QThreadPool::globalInstance()->waitForDone();  // the start-up's font loading, if still running
    QSignalSpy fontsChanged(qApp, &QGuiApplication::fontDatabaseChanged);
    openSeason(season);
    QQuickItem* back = findItem("showDetailBackButton");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(platform::material::MaterialTheme::instance()->iconFontFamily().isEmpty());
    EXPECT_EQ(fontsChanged.count(), 0);
}

TEST_F(DetailE2E, Screenshot) {
    const Season season = sampleSeason();
    ASSERT_GE(season.index, 0);
    openSeason(season);
    saveScreenshot(QStringLiteral("detail-light"));
    setDark(true);
    saveScreenshot(QStringLiteral("detail-dark"));
}
