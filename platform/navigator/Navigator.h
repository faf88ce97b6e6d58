#pragma once
// A stack of screens with push and pop, and a store of screen models per screen.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/inject/Container.h"
#include "platform/runtime/CoroutineScope.h"

namespace platform::navigator {

class Navigator;

// A screen model lives while its screen is on the stack. Disposal calls
// onDispose() and cancels its scope (waiting for its tasks to end).
class ScreenModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit ScreenModel(QObject* parent = nullptr) : QObject(parent) {}
    ~ScreenModel() override = default;
    runtime::CoroutineScope& screenModelScope() { return scope_; }
    virtual void onDispose() {}

private:
    runtime::CoroutineScope scope_;
};

class Screen : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QUrl content READ content CONSTANT)
    Q_PROPERTY(platform::navigator::Navigator* navigator READ navigator CONSTANT)
public:
    explicit Screen(QObject* parent = nullptr) : QObject(parent) {}
    // The screen key: its qualified class name, shared by every instance of the class.
    virtual QString key() const = 0;
    // The QML file that draws the screen's content; it receives this screen as `screen`.
    virtual QUrl content() const = 0;
    Navigator* navigator() const { return navigator_; }

    // The screen model of type M for this screen (M::QualifiedName names it),
    // created through the container on first request and kept while the screen is on the stack.
    template <class M>
    M* screenModel();

private:
    friend class Navigator;
    Navigator* navigator_ = nullptr;
};

class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(platform::navigator::Screen* top READ top NOTIFY topChanged)
    Q_PROPERTY(int size READ size NOTIFY topChanged)
public:
    Navigator(inject::Container& container, Screen* first, QObject* parent = nullptr);
    ~Navigator() override;

    Screen* top() const;
    int size() const;
    Q_INVOKABLE void push(platform::navigator::Screen* screen);  // takes ownership
    Q_INVOKABLE void pop();                                      // never pops the root

    // Store of screen models, keyed "screenKey:modelName:default".
    template <class M>
    M* screenModel(const Screen& screen) {
        const QString key = modelKey(screen, QString::fromLatin1(M::QualifiedName));
        if (auto it = models_.find(key); it != models_.end()) return static_cast<M*>(it->second.get());
        std::shared_ptr<M> created = container_.get<M>();
        M* raw = created.get();
        models_.emplace(key, std::move(created));
        return raw;
    }
    static QString modelKey(const Screen& screen, const QString& modelName);
    bool hasModel(const QString& key) const { return models_.contains(key); }

    // Saveable UI state (scroll positions) per screen key, kept while the screen is on the stack.
    Q_INVOKABLE QVariant savedState(const QString& screenKey, const QString& name) const;
    Q_INVOKABLE void saveState(const QString& screenKey, const QString& name, const QVariant& value);

    inject::Container& container() { return container_; }

signals:
    void topChanged();

private:
    void disposeScreen(Screen* screen);

    inject::Container& container_;
    std::vector<Screen*> stack_;
    std::map<QString, std::shared_ptr<ScreenModel>> models_;
    std::map<QString, QVariantMap> saved_;
};

template <class M>
M* Screen::screenModel() {
    Q_ASSERT(navigator_);
    return navigator_->screenModel<M>(*this);
}

}  // namespace platform::navigator
