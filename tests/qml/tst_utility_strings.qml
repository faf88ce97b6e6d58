import QtQuick
import QtTest
import Velmorin

TestCase {
    name: "StringsAndDates"

    function test_strings() {
        compare(Strings.get("title_home"), "Velmorin")
        compare(Strings.get("title_captain"), "Captain")
        compare(Strings.get("missing_key"), "missing_key")
    }

    function test_dayCountOfAbsentOrInvalidDates() {
        compare(Dates.dayCount(null), "")
        compare(Dates.dayCount(undefined), "")
        compare(Dates.dayCount("2024-3-10"), "")
        compare(Dates.dayCount(" 2024-03-10"), "")
    }

    function test_dayCountOfADate() {
        var today = new Date().toISOString().substring(0, 10)
        compare(Dates.dayCount(today), "0")
        verify(Number(Dates.dayCount("2000-01-01")) > 8000)
    }
}
