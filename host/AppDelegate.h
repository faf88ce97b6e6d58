#pragma once

// The application delegate: its launch operation configures the analytics layer once.
class AppDelegate {
public:
    // Launch options are ignored; always answers true.
    bool didFinishLaunching();
};
