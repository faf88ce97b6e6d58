// End-to-end tests: the whole application in a real window (run under Xvfb).
#include <QFont>
#include <QGuiApplication>
#include <QQuickStyle>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication::setFont(QFont(QStringLiteral("Roboto")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
