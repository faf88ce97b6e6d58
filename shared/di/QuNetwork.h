#pragma once
// The catalogue's address: compiled in, and replaceable for one run through the environment.
#include <QString>

#include <optional>

namespace di {

struct QuNetwork {
    // Base address of the catalogue host; ends with a slash. The compiled-in address, unless
    // the environment variable VELMORIN_CATALOGUE_URL names a usable one (see catalogueAddress);
    // the variable is read once, at the first call, and the answer kept for the run.
    static QString URL();

    struct EndPoint {
        // The index file, relative to URL.
        static const QString SHOWS;
        // The folder of the detail files, relative to URL (a show's record carries
        // the full address of its own detail file).
        static const QString DETAIL;
    };
};

// The base address to use: `fromEnvironment` when it is an absolute http or https address
// ending in a slash (no query, no fragment), else `compiled`. When a value is given but not
// usable, `complaint` (if any) receives one line that says so.
QString catalogueAddress(const std::optional<QString>& fromEnvironment, const QString& compiled,
                         QString* complaint = nullptr);

}  // namespace di
