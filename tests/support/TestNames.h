#pragma once
// Names for the cases of parameterised GoogleTest suites: readable and the same in every build.
//
//   INSTANTIATE_TEST_SUITE_P(Table, Suite, ::testing::Values(...),
//                            [](const auto& info) { return testName(info.param.label); });
#include <cctype>
#include <string>
#include <string_view>

// `label` as a test name: each run of characters other than ASCII letters and digits becomes
// one "_", with none at either end; an empty label reads "empty".
inline std::string testName(std::string_view label) {
    std::string out;
    bool gap = false;
    for (const char ch : label) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            if (gap && !out.empty()) out.push_back('_');
            out.push_back(ch);
            gap = false;
        } else {
            gap = true;
        }
    }
    return out.empty() ? std::string("empty") : out;
}
