#include "host/ContentView.h"

#include <QQuickItem>

#include "shared/ui/theme/Theme.h"

namespace {

// Until the content is there the window shows the background it will have, in the system's
// appearance, so that it appears at once without a flash of another colour.
void followBackground(QQuickWindow* window) {
    auto* appearance = ui::theme::SystemAppearance::instance();
    auto apply = [window, appearance] {
        window->setColor(ui::theme::colorSchemeFor(appearance->dark())->background());
    };
    QObject::connect(appearance, &ui::theme::SystemAppearance::darkChanged, window, apply);
    apply();
}

}  // namespace

ContentView::ContentView() {
    // App loads on the engine's loader thread while the window and its graphics are set up;
    // it is created and put into the window once loaded (the window may be shown by then).
    compose_.viewController();
    window_ = std::make_unique<QQuickWindow>();
    window_->setTitle(QStringLiteral("Velmorin"));
    window_->resize(400, 800);
    window_->setMinimumSize(QSize(240, 320));
    followBackground(window_.get());
    compose_.viewController().whenReady(window_.get(), [this](QQuickItem* view) {
        if (!view) return;
        QQuickItem* content = window_->contentItem();
        view->setParentItem(content);
        auto follow = [view, content] { view->setSize(content->size()); };
        QObject::connect(content, &QQuickItem::widthChanged, view, follow);
        QObject::connect(content, &QQuickItem::heightChanged, view, follow);
        follow();
    });
}

ContentView::~ContentView() {
    if (QQuickItem* view = compose_.viewController().view()) view->setParentItem(nullptr);
}

void ContentView::show() { window_->show(); }
