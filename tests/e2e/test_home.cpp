// The home screen in the whole application on the sample catalogue: the seasons and
// reviewers of the index, a season's screen and back, which fetches the index again.
#include "AppFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlProperty>

#include "ui/home/HomeScreen.h"

namespace {

// The sample index as a reader sees it, for the expected titles and names.
QJsonObject sampleIndex() {
    QFile file(QStringLiteral(VELMORIN_CATALOGUE_DIR "/json/shows.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace

class HomeE2E : public AppFixture {
protected:
    ui::home::HomeScreenModel* homeModel() {
        auto* home = qobject_cast<ui::home::HomeScreen*>(navigator()->top());
        return home ? home->model() : nullptr;
    }
};

TEST_F(HomeE2E, ShowsTheSeasonsAndReviewersOfTheIndex) {
    const QJsonObject index = sampleIndex();
    const QJsonArray shows = index.value("shows").toArray();
    const QJsonArray reviewers = index.value("reviewers").toArray();
    ASSERT_FALSE(shows.isEmpty());
    ASSERT_FALSE(reviewers.isEmpty());

    ASSERT_TRUE(waitFor([&] { return all("reviewerCard").size() == reviewers.size(); }));
    const QList<QQuickItem*> showCards = all("showCard");
    ASSERT_EQ(showCards.size(), shows.size());
    for (int i = 0; i < shows.size(); ++i) {
        const QStringList texts = textsIn(showCards[i]);
        EXPECT_TRUE(texts.contains(shows[i].toObject().value("title").toString())) << i;
        EXPECT_TRUE(texts.contains("DAYS")) << i;
    }
    const QList<QQuickItem*> reviewerCards = all("reviewerCard");
    for (int i = 0; i < reviewers.size(); ++i)
        EXPECT_TRUE(textsIn(reviewerCards[i]).contains(reviewers[i].toObject().value("channel_name").toString())) << i;
    EXPECT_NE(findItem("showsTitle"), nullptr);
    EXPECT_NE(findItem("reviewersTitle"), nullptr);
    EXPECT_EQ(homeModel()->status(), ui::home::HomeScreenModel::Status::Success);
}

TEST_F(HomeE2E, ReturningFromASeasonFetchesTheIndexAgain) {
    ASSERT_TRUE(waitFor([&] { return !all("showCard").isEmpty(); }));
    ui::home::HomeScreenModel* model = homeModel();
    ASSERT_NE(model, nullptr);

    // Count the loading states that the model publishes from here on.
    auto loads = std::make_shared<std::atomic<int>>(0);
    QObject::connect(model, &ui::home::HomeScreenModel::stateChanged, model, [loads, model] {
        if (model->homeScreenState().is<ui::home::HomeScreenState::Loading>()) loads->fetch_add(1);
    });

    QQuickItem* first = all("showCard").first();
    tap(first);
    ASSERT_TRUE(waitFor([&] { return navigator()->size() == 2; }));
    EXPECT_EQ(navigator()->top()->key(), "ui.detail.ShowDetailScreen");
    EXPECT_EQ(loads->load(), 0);

    navigator()->pop();
    ASSERT_TRUE(waitFor([&] { return loads->load() == 1; }));
    ASSERT_TRUE(waitFor([&] { return !all("showCard").isEmpty() && model->status() == ui::home::HomeScreenModel::Status::Success; }));
    EXPECT_EQ(homeModel(), model);  // the same model, kept while the screen is on the stack
}

// Renders the home screen on the sample catalogue in light and dark into <build>/screenshots.
TEST_F(HomeE2E, Screenshot) {
    ASSERT_TRUE(waitFor([&] { return !all("reviewerCard").isEmpty(); }));
    saveScreenshot(QStringLiteral("home-light"));
    setDark(true);
    saveScreenshot(QStringLiteral("home-dark"));
}
