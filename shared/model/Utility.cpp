#include "shared/model/Utility.h"

#include <mutex>

namespace model {

namespace {

std::mutex g_clockMutex;
std::function<std::chrono::system_clock::time_point()> g_clock;

// The value of the ASCII digits text[from, from + count), or -1.
int digits(const QString& text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

}  // namespace

std::optional<std::chrono::sys_seconds> toDate(const QString& text) {
    // The date is read as the instant text + "T00:00:00Z": the whole of it must be
    // date, the letter T, the time of day and Z, so only a bare date is accepted.
    const QString instant = text + QStringLiteral("T00:00:00Z");
    if (instant.size() != 20 || instant[4] != u'-' || instant[7] != u'-' || instant[10] != u'T' ||
        instant[13] != u':' || instant[16] != u':' || instant[19] != u'Z')
        return std::nullopt;
    const int y = digits(instant, 0, 4), m = digits(instant, 5, 2), d = digits(instant, 8, 2);
    const int hh = digits(instant, 11, 2), mm = digits(instant, 14, 2), ss = digits(instant, 17, 2);
    if (y < 0 || m < 0 || d < 0 || hh != 0 || mm != 0 || ss != 0) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                           std::chrono::day{static_cast<unsigned>(d)}};
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_seconds{std::chrono::sys_days{date}};
}

std::chrono::system_clock::time_point now() {
    {
        std::lock_guard lock(g_clockMutex);
        if (g_clock) return g_clock();
    }
    return std::chrono::system_clock::now();
}

void setClockForTesting(std::function<std::chrono::system_clock::time_point()> clock) {
    std::lock_guard lock(g_clockMutex);
    g_clock = std::move(clock);
}

int64_t daysSoFar(std::chrono::sys_seconds instant) {
    using namespace std::chrono;
    // Each instant as a UTC date (days since the epoch) and a time of day, in integers so
    // that no instant of the whole range overflows.
    constexpr int64_t kDay = 86400;
    int64_t fromDate = instant.time_since_epoch().count() / kDay;
    int64_t fromTime = instant.time_since_epoch().count() % kDay;
    if (fromTime < 0) {
        fromTime += kDay;
        --fromDate;
    }
    const auto current = now();
    const auto currentDate = floor<days>(current);
    const auto currentTime = current - currentDate;  // at the clock's own precision
    const auto receiverTime = seconds{fromTime};
    int64_t endDate = currentDate.time_since_epoch().count();
    // Whole days of 24 hours, truncated toward zero.
    if (endDate > fromDate && currentTime < receiverTime) --endDate;
    else if (endDate < fromDate && currentTime > receiverTime) ++endDate;
    return endDate - fromDate;
}

QString Dates::dayCount(const QVariant& startDate) const {
    if (startDate.typeId() != QMetaType::QString) return {};
    const auto instant = toDate(startDate.toString());
    return instant ? QString::number(daysSoFar(*instant)) : QString();
}

}  // namespace model
