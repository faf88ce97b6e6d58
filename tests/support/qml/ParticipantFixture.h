#pragma once
// Participant screens for the QML tests: a navigator whose root stands in for the show's
// screen, with the participant screen pushed on it, and a recording opener behind the
// screen model's link launcher.
#include <QObject>
#include <QStringList>
#include <QPointer>
#include <QUrl>

#include <memory>

#include "tests/support/RecordingOpener.h"
#include "platform/inject/Container.h"
#include "platform/navigator/Navigator.h"

namespace participant_test {

class ParticipantFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* navigator READ navigator CONSTANT)
    Q_PROPERTY(QObject* screen READ screen CONSTANT)
public:
    ParticipantFixture(const QString& query, const QString& strVotingOption, QObject* parent);
    ~ParticipantFixture() override;

    QObject* navigator() const { return navigator_.get(); }
    QObject* screen() const { return screen_; }
    // The addresses handed to the desktop so far, in order.
    Q_INVOKABLE QStringList opened() const { return opener_->opened(); }

private:
    std::shared_ptr<testing_support::RecordingOpener> opener_;
    platform::inject::Container container_;
    std::unique_ptr<platform::navigator::Navigator> navigator_;
    QPointer<QObject> screen_;
};

class ParticipantFixtures : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QObject* create(const QString& query, const QString& strVotingOption);
};

}  // namespace participant_test
