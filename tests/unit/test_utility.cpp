/*
 * Exercises the model's date helpers: toDate turns only a strict YYYY-MM-DD text into that day's
 * UTC midnight, daysSoFar counts whole days from such an instant to "now", and Dates::dayCount
 * wraps the count as text for QML. "Now" comes from a replaceable clock: the FixedClock fixture
 * installs a constant clock through setClockForTesting and clears it in TearDown, so tests that
 * follow read the system clock again. The parameterized table checks each start date at three
 * fixed moments on 2024-03-10, and the last test checks model::now against system_clock when no
 * clock is installed.
 */
#include <gtest/gtest.h>

#include <QVariant>

#include <limits>

#include "shared/model/Utility.h"
#include "tests/support/TestNames.h"

using namespace std::chrono;

namespace {

// Builds the UTC instant of a civil date plus whole hours, so expected values need no parsing of
// their own.
sys_seconds at(int y, unsigned m, unsigned d, int hour = 0) {
    return sys_days{year{y} / month{m} / day{d}} + hours{hour};
}

class FixedClock : public ::testing::Test {
protected:
    void fix(system_clock::time_point t) {
        // The time point is captured by value, so the clock keeps returning it after fix()
        // returns.
        model::setClockForTesting([t] { return t; });
    }
    // An empty function removes the installed clock; without this, a fixed time would leak into
    // later tests.
    void TearDown() override { model::setClockForTesting({}); }
};

}  // namespace

TEST(ToDate, CalendarDateIsMidnightUtc) {
    EXPECT_EQ(model::toDate("2024-03-10"), std::optional(at(2024, 3, 10)));
    EXPECT_EQ(model::toDate("2024-02-29"), std::optional(at(2024, 2, 29)));
    EXPECT_EQ(model::toDate("1970-01-01"), std::optional(sys_seconds{}));
    // Dates before 1970 give negative instants: one day earlier is exactly -86400 seconds.
    EXPECT_EQ(model::toDate("1969-12-31"), std::optional(sys_seconds{seconds{-86400}}));
}

TEST(ToDate, TextsThatAreNotCalendarDatesGiveNothing) {
    // Each text breaks the strict form in one way: surrounding spaces, one-digit fields,
    // day-month-year order, impossible days (2023 is not a leap year), a time part, other
    // separators or a sign.
    for (const char* text : {"", " 2024-03-10", "2024-03-10 ", "2024-3-10", "2024-03-1", "10-03-2024", "2023-02-29",
                             "2024-02-30", "2024-13-01", "2024-00-10", "2024-03-00", "2024-03-10T00:00:00Z",
                             "2024-03-10T00:00:00", "2024/03/10", "20240310", "+2024-03-10", "2024-03-1a",
                             "abcd-ef-gh", "2024-03-10\n", "T00:00:00Z"}) {
        EXPECT_EQ(model::toDate(QString::fromUtf8(text)), std::nullopt) << '"' << text << '"';
    }
    // Non-ASCII digits are not digits here.
    EXPECT_EQ(model::toDate(QString::fromUtf8("٢٠٢٤-03-10")), std::nullopt);
}

struct DayCase {
    const char* start;
    int64_t afternoon;  // now = 2024-03-10T15:00:00Z
    int64_t midnight;   // now = 2024-03-10T00:00:00Z
    int64_t justAfter;  // now = 2024-03-10T00:00:00.000000001Z
};

class DaysSoFar : public FixedClock, public ::testing::WithParamInterface<DayCase> {};

// Truncation toward zero shows at a start of 2024-03-11: at 15:00 on the 10th the gap is -9 hours,
// giving 0; at midnight it is exactly -24 hours, giving -1; one nanosecond later it is just short
// of a day, giving 0 again.
TEST_P(DaysSoFar, CountsWholeDaysTruncatedTowardZero) {
    const auto& c = GetParam();
    const auto start = model::toDate(c.start);
    ASSERT_TRUE(start);
    fix(at(2024, 3, 10, 15));
    EXPECT_EQ(model::daysSoFar(*start), c.afternoon);
    fix(at(2024, 3, 10));
    EXPECT_EQ(model::daysSoFar(*start), c.midnight);
    fix(at(2024, 3, 10) + nanoseconds{1});
    EXPECT_EQ(model::daysSoFar(*start), c.justAfter);
}

// From 2024-01-01 the count is 31 + 29 + 9 = 69; the year from 2023-03-10 contains 2024-02-29, so
// it is 366.
INSTANTIATE_TEST_SUITE_P(Table, DaysSoFar,
                         ::testing::Values(DayCase{"2024-03-10", 0, 0, 0}, DayCase{"2024-03-09", 1, 1, 1},
                                           DayCase{"2024-01-01", 69, 69, 69}, DayCase{"2024-03-11", 0, -1, 0},
                                           DayCase{"2024-03-12", -1, -2, -1}, DayCase{"2023-03-10", 366, 366, 366}),
                         [](const auto& info) { return testName(std::string("from ") + info.param.start); });

TEST_F(FixedClock, JustBeforeADayIsStillTheDayBefore) {
    // One nanosecond before the next midnight, less than a full day has passed since the 10th
    // began.
    fix(at(2024, 3, 11) - nanoseconds{1});
    EXPECT_EQ(model::daysSoFar(at(2024, 3, 10)), 0);
    fix(at(2024, 3, 11));
    EXPECT_EQ(model::daysSoFar(at(2024, 3, 10)), 1);
}

// Starts near the int64 limits of seconds must still give a count of the right sign rather than
// wrapping.
TEST_F(FixedClock, ExtremeInstantsDoNotOverflow) {
    fix(at(2024, 3, 10));
    const auto far = sys_seconds{seconds{std::numeric_limits<int64_t>::min()}};
    EXPECT_GT(model::daysSoFar(far), 0);
    const auto ahead = sys_seconds{seconds{std::numeric_limits<int64_t>::max()}};
    EXPECT_LT(model::daysSoFar(ahead), 0);
}

// dayCount gives the decimal text of daysSoFar, and an empty string for a null variant, a null
// pointer, unparseable text or a non-string value such as an integer.
TEST_F(FixedClock, DayCountForQml) {
    fix(at(2024, 3, 10, 15));
    model::Dates dates;
    EXPECT_EQ(dates.dayCount(QStringLiteral("2024-01-01")), QStringLiteral("69"));
    EXPECT_EQ(dates.dayCount(QStringLiteral("2024-03-12")), QStringLiteral("-1"));
    EXPECT_EQ(dates.dayCount(QVariant()), QString());
    EXPECT_EQ(dates.dayCount(QVariant::fromValue(nullptr)), QString());
    EXPECT_EQ(dates.dayCount(QStringLiteral("not a date")), QString());
    EXPECT_EQ(dates.dayCount(20240310), QString());
}

TEST(Clock, WithoutSeamFollowsSystemClock) {
    const auto before = system_clock::now();
    // Read between two system_clock readings, so with no clock installed it must fall between
    // them.
    const auto read = model::now();
    EXPECT_LE(before, read);
    EXPECT_LE(read, system_clock::now());
}
