#pragma once
#include <QString>

namespace platform::http {

// True only for an absolute http or https address with a host: relative text, other
// schemes (qrc:, file:, data:, ...) and the empty text are refused.
bool isWebAddress(const QString& text);

}  // namespace platform::http
