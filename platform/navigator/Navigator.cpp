#include "platform/navigator/Navigator.h"

namespace platform::navigator {

Navigator::Navigator(inject::Container& container, Screen* first, QObject* parent)
    : QObject(parent), container_(container) {
    push(first);
}

Navigator::~Navigator() {
    while (!stack_.empty()) {
        Screen* s = stack_.back();
        stack_.pop_back();
        disposeScreen(s);
    }
}

Screen* Navigator::top() const { return stack_.empty() ? nullptr : stack_.back(); }

int Navigator::size() const { return static_cast<int>(stack_.size()); }

void Navigator::push(Screen* screen) {
    if (!screen) return;
    screen->setParent(this);
    screen->navigator_ = this;
    stack_.push_back(screen);
    emit topChanged();
}

void Navigator::pop() {
    if (stack_.size() <= 1) return;
    Screen* s = stack_.back();
    stack_.pop_back();
    emit topChanged();
    disposeScreen(s);
}

QString Navigator::modelKey(const Screen& screen, const QString& modelName) {
    return screen.key() + QLatin1Char(':') + modelName + QStringLiteral(":default");
}

void Navigator::disposeScreen(Screen* screen) {
    const QString prefix = screen->key() + QLatin1Char(':');
    // Another instance of the same screen class still on the stack keeps the models.
    const bool keyStillUsed = std::any_of(stack_.begin(), stack_.end(),
                                          [&](Screen* s) { return s->key() == screen->key(); });
    if (!keyStillUsed) {
        for (auto it = models_.begin(); it != models_.end();) {
            if (it->first.startsWith(prefix)) {
                std::shared_ptr<ScreenModel> model = it->second;
                it = models_.erase(it);
                model->onDispose();
                model->screenModelScope().cancel();
                model->screenModelScope().join();
            } else {
                ++it;
            }
        }
        saved_.erase(screen->key());
    }
    screen->deleteLater();
}

QVariant Navigator::savedState(const QString& screenKey, const QString& name) const {
    const auto it = saved_.find(screenKey);
    return it == saved_.end() ? QVariant() : it->second.value(name);
}

void Navigator::saveState(const QString& screenKey, const QString& name, const QVariant& value) {
    saved_[screenKey].insert(name, value);
}

}  // namespace platform::navigator
