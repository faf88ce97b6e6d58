/*
 * Sets up a participant detail screen for QML tests, with link opens recorded instead of
 * performed. A container supplies one link launcher over a recording opener and builds the
 * participant view model without a repository. A navigator over that container gets a bare root,
 * and the participant screen is pushed on top of it. QML gets fixtures from the
 * ParticipantFixtures singleton and reads the navigator, the screen and the recorded addresses
 * from each one.
 */
#include "tests/support/qml/ParticipantFixture.h"

#include "tests/support/BareScreen.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QtQml/qqml.h>

#include "shared/ui/native/LinkLauncher.h"
#include "shared/ui/participant/ParticipantDetailScreen.h"
#include "tests/support/qml/QmlFixtures.h"

namespace participant_test {

namespace {

// The launcher is registered as a single, so every view model built here shares one launcher and
// therefore one opener. The view model factory passes nullptr where a repository would go.
platform::inject::ModuleList modules(const std::shared_ptr<testing_support::RecordingOpener>& opener) {
    using platform::inject::Container;
    auto m = std::make_shared<platform::inject::Module>();
    m->single<ui::native::LinkLauncher>([opener](Container&) { return std::make_shared<ui::native::LinkLauncher>(opener); });
    m->factory<ui::participant::ParticipantDetailViewModel>([](Container& c) {
        return std::make_shared<ui::participant::ParticipantDetailViewModel>(nullptr, c.get<ui::native::LinkLauncher>());
    });
    return {m};
}

}  // namespace

// The member order in the header matters: opener_ must exist before container_, because modules()
// captures it, and container_ must exist before navigator_, which is built over it.
ParticipantFixture::ParticipantFixture(const QString& query, const QString& strVotingOption, QObject* parent)
    : QObject(parent),
      opener_(std::make_shared<testing_support::RecordingOpener>()),
      container_(modules(opener_)),
      // The root stands in for the show's screen below; its content is never drawn.
      navigator_(std::make_unique<platform::navigator::Navigator>(
          container_, new testing_support::BareScreen(QStringLiteral("test.RootScreen")))) {
    // The screen is pushed before screen_ is set. screen_ is a QPointer, so it reads null if the
    // screen is later destroyed.
    auto* screen = new ui::participant::ParticipantDetailScreen(query, strVotingOption);
    navigator_->push(screen);
    screen_ = screen;
    // The fixture owns its navigator; QML must never collect it.
    QQmlEngine::setObjectOwnership(navigator_.get(), QQmlEngine::CppOwnership);
}

ParticipantFixture::~ParticipantFixture() = default;

// Each call builds a new, independent fixture with its own opener, container and navigator,
// parented to this singleton.
QObject* ParticipantFixtures::create(const QString& query, const QString& strVotingOption) {
    return new ParticipantFixture(query, strVotingOption, this);
}

}  // namespace participant_test

// Qt calls the factory once per engine, so each QML engine gets its own ParticipantFixtures.
void registerParticipantFixtures() {
    qmlRegisterSingletonType<participant_test::ParticipantFixtures>(
        kQmlFixturesUri, 1, 0, "ParticipantFixtures",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new participant_test::ParticipantFixtures; });
}
