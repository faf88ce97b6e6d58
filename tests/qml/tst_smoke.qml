import QtQuick
import QtTest
TestCase { name: "Smoke"; function test_ok() { verify(true) } }
