#pragma once
// Date helpers for the day counter: a calendar date as an instant at midnight
// UTC, and the whole days from an instant to now.
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace model {

// The instant at 00:00:00 UTC of `text` when `text`, exactly as given, is an
// ISO 8601 extended calendar date (YYYY-MM-DD) naming a real day of the
// proleptic Gregorian calendar; nothing otherwise.
std::optional<std::chrono::sys_seconds> toDate(const QString& text);

// The time from `instant` to now in whole days of 24 hours, truncated toward
// zero (negative when `instant` lies a whole day or more ahead).
int64_t daysSoFar(std::chrono::sys_seconds instant);

// Replaces the clock that daysSoFar reads; an empty function restores the system clock.
void setClockForTesting(std::function<std::chrono::system_clock::time_point()> clock);

// The clock daysSoFar reads, at its full precision.
std::chrono::system_clock::time_point now();

// QML access: Dates.dayCount(show.startDate).
class Dates : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit Dates(QObject* parent = nullptr) : QObject(parent) {}
    // The decimal day count from the calendar date `startDate` to now, or ""
    // when it is absent or not a calendar date.
    Q_INVOKABLE QString dayCount(const QVariant& startDate) const;
};

}  // namespace model
