// The floor for flicking: a ListView of plain text rows of one height in a window of the
// application's size (same Qt, style and font), scrolled from top to bottom by the same
// stepper as the application's list.
//   velmorin_bare_list ROWS ROW_HEIGHT STEP
// Reports "rows N content_height H", then the frame times (see BenchSupport.h).
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

#include "bench/BenchSupport.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    bench::applyAppSetup();
    if (argc != 4) {
        std::fprintf(stderr, "usage: velmorin_bare_list ROWS ROW_HEIGHT STEP\n");
        return 2;
    }
    const int rows = std::atoi(argv[1]);
    const double rowHeight = std::atof(argv[2]);
    const double step = std::atof(argv[3]);

    QQuickWindow window;
    window.resize(bench::kWindowSize);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import QtQuick.Controls
ListView {
    property real rowHeight
    anchors.fill: parent
    delegate: Item {
        required property int index
        width: ListView.view.width
        height: ListView.view.rowHeight
        Text { anchors.verticalCenter: parent.verticalCenter; x: 16; text: "Contestant " + index }
    }
})", QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto* list = qobject_cast<QQuickItem*>(root.get());
    if (!list) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    list->setProperty("rowHeight", rowHeight);
    list->setProperty("model", rows);
    list->setParentItem(window.contentItem());

    bench::FrameStepper stepper(&window, list, step, SIZE_MAX, [&](const std::vector<double>& frames) {
        bench::report("rows " + std::to_string(rows) + " content_height " +
                      std::to_string(list->property("contentHeight").toDouble()));
        bench::reportFrames(frames, stepper.cpuMs());
        app.quit();
    });
    std::atomic<bool> shown{false};
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (!shown.exchange(true))
            QMetaObject::invokeMethod(&stepper, [&] { stepper.start(); }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    window.show();
    const int rc = app.exec();
    list->setParentItem(nullptr);
    return rc;
}
