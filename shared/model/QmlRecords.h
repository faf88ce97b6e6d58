#pragma once
// Records as QML sees them.
//
// toVariant(rec) gives a QVariantMap with one entry per field under its field name
// ("title", "moreInfo", "isNominated", ...): an absent field is a JS null, a text a string,
// a flag a bool, a number an int, a LinkType "URL" or "DIAL", a list a QVariantList of
// strings or maps, a nested record a map of its own. Every map also holds, under
// "record", the C++ record itself, so QML can hand it back to C++ untouched.
//
// fromVariant<T>(v) takes such a map (using its "record" entry when it holds a T, else
// rebuilding the record from the field entries), a QVariant holding a T, or a QJSValue
// wrapping either.
#include "shared/model/Serialization.h"

#include <QVariant>

namespace model {

template <Record T>
QVariant toVariant(const T& rec) {
    return detail::ValueCodec<T>::toVariant(rec);
}

template <Record T>
T fromVariant(const QVariant& v) {
    return detail::ValueCodec<T>::fromVariant(v);
}

}  // namespace model
