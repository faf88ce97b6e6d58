#pragma once
// The catalogue's address: compiled in, never configured at run time.
#include <QString>

namespace di {

struct QuNetwork {
    // Base address of the catalogue host; ends with a slash.
    static const QString URL;

    struct EndPoint {
        // The index file, relative to URL.
        static const QString SHOWS;
        // The folder of the detail files, relative to URL (a show's record carries
        // the full address of its own detail file).
        static const QString DETAIL;
    };
};

}  // namespace di
