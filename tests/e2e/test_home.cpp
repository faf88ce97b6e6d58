// The home screen in the whole application on the sample catalogue: the seasons and
// reviewers of the index, a season's screen and back, which fetches the index again.
#include "tests/e2e/AppFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlProperty>

#include <algorithm>
#include <cmath>

#include "shared/ui/home/HomeScreen.h"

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

namespace {

// The mean colour of `rect` in `image`.
QColor meanColour(const QImage& image, const QRect& rect) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.redF(), g += c.greenF(), b += c.blueF(), ++n;
        }
    return n ? QColor::fromRgbF(float(r / n), float(g / n), float(b / n)) : QColor();
}

double distance(const QColor& a, const QColor& b) {
    return std::hypot(a.redF() - b.redF(), a.greenF() - b.greenF(), a.blueF() - b.blueF());
}

// The ClippedImage items under `item`.
void collectPictures(QQuickItem* item, QList<QQuickItem*>& out) {
    if (!item || !item->isVisible()) return;
    if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("ClippedImage"))) out.append(item);
    for (QQuickItem* child : item->childItems()) collectPictures(child, out);
}

// True when no popup (the progress dialog, its dimming) is drawn over the window.
bool nothingOverlaid(QQuickWindow& window) {
    for (QQuickItem* child : window.contentItem()->childItems())
        if (child->inherits("QQuickOverlay"))
            for (QQuickItem* popup : child->childItems())
                if (popup->isVisible() && popup->opacity() > 0) return false;
    return true;
}

// The inner part of a box, away from its rounded corners.
QRect innerRect(const QSize& box) { return QRect(QPoint(box.width() / 5, box.height() / 5), box * 3 / 5); }

}  // namespace

// Whatever order the pictures arrive in, each logo box shows its own picture: the colour
// inside each box is nearest to its own sample picture's colour, on every load.
TEST_F(HomeE2E, EachLogoBoxShowsItsOwnPicture) {
    // The sample's files name the placeholder base; the server hands them out under its own.
    const QString fileBase = QStringLiteral("https://catalogue.example.invalid/torvane/resources/main/velmorin/");
    const QString servedBase = QString::fromUtf8(qgetenv("VELMORIN_CATALOGUE_URL"));
    ASSERT_FALSE(servedBase.isEmpty());
    QMap<QString, QColor> sampleColours;  // address -> mean colour of the sample drawn in a 100x70 box
    for (const QJsonValue& show : sampleIndex().value("shows").toArray()) {
        const QString logo = show.toObject().value("logo").toString();
        ASSERT_TRUE(logo.startsWith(fileBase)) << logo.toStdString();
        QImage sample(QStringLiteral(VELMORIN_CATALOGUE_DIR "/") + logo.mid(fileBase.size()));
        ASSERT_FALSE(sample.isNull()) << logo.toStdString();
        sample = sample.scaled(100, 70, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        sampleColours.insert(servedBase + logo.mid(fileBase.size()), meanColour(sample, innerRect(sample.size())));
    }
    ASSERT_GE(sampleColours.size(), 2);

    using Status = ui::home::HomeScreenModel::Status;
    ASSERT_TRUE(waitFor([&] { return homeModel() && homeModel()->status() == Status::Success; }));
    ui::home::HomeScreenModel* model = homeModel();
    int loaded = 0;  // index results since the first
    QObject::connect(model, &ui::home::HomeScreenModel::stateChanged, model, [&] {
        if (model->status() == Status::Success) ++loaded;
    });
    const int initial = loaded;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        QList<QQuickItem*> logos;
        ASSERT_TRUE(waitFor([&] {
            if (loaded < initial + round || model->status() != Status::Success || !nothingOverlaid(window())) return false;
            logos.clear();
            for (QQuickItem* card : all("showCard")) collectPictures(card, logos);
            return logos.size() == sampleColours.size() &&
                   std::all_of(logos.begin(), logos.end(), [](QQuickItem* p) { return p->property("status").toInt() == 1; });
        }));
        const QImage shot = grab();
        for (QQuickItem* logo : logos) {
            const QString address = logo->property("source").toString();
            ASSERT_TRUE(sampleColours.contains(address)) << address.toStdString();
            const QRect box = logo->mapRectToScene(QRectF(0, 0, logo->width(), logo->height())).toRect();
            const QColor shown = meanColour(shot, innerRect(box.size()).translated(box.topLeft()));
            QString nearest;
            for (auto it = sampleColours.cbegin(); it != sampleColours.cend(); ++it)
                if (nearest.isEmpty() || distance(shown, it.value()) < distance(shown, sampleColours[nearest])) nearest = it.key();
            EXPECT_EQ(nearest.toStdString(), address.toStdString()) << "shown " << shown.name().toStdString();
            EXPECT_LT(distance(shown, sampleColours[address]), 0.1) << address.toStdString();
        }
        // Load the home screen again: a season's screen and back.
        tap(all("showCard").first());
        ASSERT_TRUE(waitFor([&] { return navigator()->size() == 2; }));
        navigator()->pop();
    }
}
