#include "platform/navigator/Navigator.h"

namespace platform::navigator {

Navigator::Navigator(inject::Container& container, Screen* first, QObject* parent)
    : QObject(parent), container_(container) {
    push(first);
}

Screen::~Screen() { disposeRetired(); }

void Screen::disposeRetired() {
    for (auto& [key, model] : retired_) model->onDispose();
    retired_.clear();
}

Navigator::~Navigator() {
    while (!stack_.empty()) {
        Screen* s = stack_.back();
        stack_.pop_back();
        retireScreen(s);
        // A content may still show the screen here: its models go while the screen is whole,
        // so what their going updates never reads a half-destroyed screen.
        s->disposeRetired();
        delete s;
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
    // The host replaces the content now; the content object itself goes with the next
    // round of deferred deletions, before the screen that is queued after it here.
    emit topChanged();
    retireScreen(s);
    s->deleteLater();
}

QString Navigator::modelKey(const Screen& screen, const QString& modelName) {
    return screen.key() + QLatin1Char(':') + modelName + QStringLiteral(":default");
}

void Navigator::retireScreen(Screen* screen) {
    screen->popped_ = true;
    const QString prefix = screen->key() + QLatin1Char(':');
    // Another instance of the same screen class still on the stack keeps the models.
    const bool keyStillUsed = std::any_of(stack_.begin(), stack_.end(),
                                          [&](Screen* s) { return s->key() == screen->key(); });
    if (keyStillUsed) return;
    for (auto it = models_.begin(); it != models_.end();) {
        if (it->first.startsWith(prefix)) {
            it->second->screenModelScope().cancel();
            screen->retired_.insert(*it);
            it = models_.erase(it);
        } else {
            ++it;
        }
    }
    saved_.erase(screen->key());
}

QVariant Navigator::savedState(const QString& screenKey, const QString& name) const {
    const auto it = saved_.find(screenKey);
    return it == saved_.end() ? QVariant() : it->second.value(name);
}

void Navigator::saveState(const QString& screenKey, const QString& name, const QVariant& value) {
    saved_[screenKey].insert(name, value);
}

}  // namespace platform::navigator
