#pragma once
// The composition root behind App: the dependency container, created once from the
// application's modules, and the navigator on the first screen.
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "platform/inject/Container.h"
#include "platform/navigator/Navigator.h"

class AppHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(platform::navigator::Navigator* navigator READ navigator CONSTANT)
public:
    explicit AppHost(QObject* parent = nullptr);
    ~AppHost() override;

    // The content of the screen the navigator starts on.
    static QUrl firstContent();

    platform::navigator::Navigator* navigator() const { return navigator_.get(); }
    platform::inject::Container& container() { return *container_; }

private:
    std::unique_ptr<platform::inject::Container> container_;
    std::unique_ptr<platform::navigator::Navigator> navigator_;
};
