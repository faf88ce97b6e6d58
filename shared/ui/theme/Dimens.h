/*
 * Holds the three spacing steps in dp and hands them to QML through the Dimens singleton as
 * constant properties.
 */
#pragma once
// Spacing constants in dp (1 dp is one QML pixel).
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ui::theme {

// Each step is a multiple of space: 8, then 16 = 2×8, then 24 = 3×8.
struct DimensValues {
    static constexpr float space = 8.0f;
    static constexpr float doubleSpace = 16.0f;
    static constexpr float tripleSpace = 24.0f;
};

// The getters are static, so QML reads need no instance state.
class Dimens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal space READ space CONSTANT)
    Q_PROPERTY(qreal doubleSpace READ doubleSpace CONSTANT)
    Q_PROPERTY(qreal tripleSpace READ tripleSpace CONSTANT)
public:
    explicit Dimens(QObject* parent = nullptr) : QObject(parent) {}
    static qreal space() { return DimensValues::space; }
    static qreal doubleSpace() { return DimensValues::doubleSpace; }
    static qreal tripleSpace() { return DimensValues::tripleSpace; }
};

}  // namespace ui::theme
