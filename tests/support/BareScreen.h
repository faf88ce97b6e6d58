#pragma once
// A screen for tests: a fixed key and content address (none by default), nothing else.
#include <QString>
#include <QUrl>

#include <utility>

#include "platform/navigator/Navigator.h"

namespace testing_support {

class BareScreen : public platform::navigator::Screen {
public:
    explicit BareScreen(QString key, QUrl content = {}) : key_(std::move(key)), content_(std::move(content)) {}
    QString key() const override { return key_; }
    QUrl content() const override { return content_; }

private:
    QString key_;
    QUrl content_;
};

}  // namespace testing_support
