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

#include <functional>

namespace platform::navigator {

class Navigator;

// A screen model lives while its screen is on the stack. A pop cancels its scope; once
// the screen's content is gone, disposal calls onDispose() and releases the model. Nothing
// waits for its tasks: they end on their own threads, so a task shares what it uses and
// reaches the model only through post() (see below), never through a pointer of its own.
class ScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a screen model is made by the dependency container")
public:
    explicit ScreenModel(QObject* parent = nullptr) : QObject(parent) {}
    ~ScreenModel() override { scope_.detach(); }
    runtime::CoroutineScope& screenModelScope() { return scope_; }
    virtual void onDispose() {}

protected:
    // A function that hands each value, in order, to `apply` of this model on the GUI
    // thread. Make it on the GUI thread; call it from any thread. Values that arrive once
    // the model's scope was cancelled, or the model is gone, are dropped.
    template <class M, class T>
    static std::function<void(const T&)> post(M* model, void (M::*apply)(const T&)) {
        QPointer<M> target(model);
        return [target, apply](const T& value) {
            runtime::Dispatchers::Main().dispatch([target, apply, value] {
                if (target && target->screenModelScope().isActive()) (target.data()->*apply)(value);
            });
        };
    }

private:
    runtime::CoroutineScope scope_;
};

// QML knows it as NavigatorScreen: QtQuick's attached Screen already has the plain name.
class Screen : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(NavigatorScreen)
    QML_UNCREATABLE("a screen is made in C++ and pushed on a Navigator")
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QUrl content READ content CONSTANT)
    Q_PROPERTY(platform::navigator::Navigator* navigator READ navigator CONSTANT)
public:
    explicit Screen(QObject* parent = nullptr) : QObject(parent) {}
    // The screen key: its qualified class name, shared by every instance of the class.
    virtual QString key() const = 0;
    // The QML file that draws the screen's content; it receives this screen as `screen`.
    virtual QUrl content() const = 0;
    ~Screen() override;
    Navigator* navigator() const { return navigator_; }
    // Whether the screen has left the navigator's stack.
    bool isPopped() const { return popped_; }

    // The screen model of type M for this screen (M::QualifiedName names it),
    // created through the container on first request and kept while the screen is on the stack.
    // A popped screen makes none: it gives the model it had until it is deleted, else null.
    template <class M>
    M* screenModel();

private:
    friend class Navigator;
    void disposeRetired();
    Navigator* navigator_ = nullptr;
    bool popped_ = false;
    // The models of a popped screen, disposed when the screen is deleted, after its content.
    std::map<QString, std::shared_ptr<ScreenModel>> retired_;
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
    // Takes the screen off the store: its models are cancelled at once and disposed when the
    // screen is deleted (later, after the content that the pop replaced).
    void retireScreen(Screen* screen);

    inject::Container& container_;
    std::vector<Screen*> stack_;
    std::map<QString, std::shared_ptr<ScreenModel>> models_;
    std::map<QString, QVariantMap> saved_;
};

template <class M>
M* Screen::screenModel() {
    if (popped_) {
        const auto it = retired_.find(Navigator::modelKey(*this, QString::fromLatin1(M::QualifiedName)));
        return it == retired_.end() ? nullptr : static_cast<M*>(it->second.get());
    }
    if (!navigator_) return nullptr;
    return navigator_->screenModel<M>(*this);
}

}  // namespace platform::navigator
