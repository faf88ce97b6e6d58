#include "host/ContentView.h"

#include <QQuickItem>

ContentView::ContentView() : window_(std::make_unique<QQuickWindow>()) {
    window_->setTitle(QStringLiteral("Velmorin"));
    window_->resize(400, 800);
    window_->setMinimumSize(QSize(240, 320));
    if (QQuickItem* view = compose_.viewController().view()) {
        QQuickItem* content = window_->contentItem();
        view->setParentItem(content);
        auto follow = [view, content] { view->setSize(content->size()); };
        QObject::connect(content, &QQuickItem::widthChanged, view, follow);
        QObject::connect(content, &QQuickItem::heightChanged, view, follow);
        follow();
    }
}

ContentView::~ContentView() {
    if (QQuickItem* view = compose_.viewController().view()) view->setParentItem(nullptr);
}

void ContentView::show() { window_->show(); }
