#pragma once
// JSON reading and writing of the records, with the reader's and writer's settings.
//
//   model::Json{}                              rejects keys a record does not declare
//   model::Json{.ignoreUnknownKeys = true}     skips them (the catalogue client's reader)
//
// Reading is strict: the whole input is exactly one JSON document (nothing but white space
// after it, no NUL byte anywhere), valid UTF-8, a number field takes only an integer literal
// within 32 bits (1.0, 1e2 and 2147483648 fail). Texts keep every character, a leading
// U+FEFF included. A skipped value may be any well-formed JSON value, numbers of any size
// and precision included (1e309, a 400-digit integer). JSON null is the same as a missing key for every field except
// OfficialVoteItem::type; a null list element, a value of the wrong kind, or an unknown
// link type name fails the whole document. A key given twice keeps its later value.
// Nesting is bounded: a document nested deeper than Json::maxDepth containers fails
// (this also covers values under skipped keys), so no input can exhaust the stack or
// the memory of the reader. Nothing is built for skipped values.
//
// Writing is compact (or indented by four blanks with prettyPrint), in declaration order,
// and leaves out fields at their defaults unless encodeDefaults is set: an absent field is
// not written, OfficialVoteItem::type only when it is DIAL, an empty list is written as [].
//
// Every failure throws model::SerializationException; its message names the record's
// serial name and, for malformed JSON, the position.
//
// Cancellation: between values the reader asks its stop check whether to go on; once the
// check answers true it stops and throws platform::runtime::CancellationException. By
// default the check is whether the job of the task running on the calling thread has been
// cancelled (no task: never), so a decode in a cancelled task ends soon after the cancel.
#include "shared/model/Serialization.h"

#include <QString>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace model {

class SerializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Asked by the reader between values: true stops the decoding. An empty check never stops it.
using StopCheck = std::function<bool()>;

// The check of the task running on the calling thread: has its job been cancelled?
StopCheck currentJobCancelled();

namespace detail {
// Parses `utf8` as one JSON document and decodes it into `*target`, a record described by
// `serializer`. Throws SerializationException, or platform::runtime::CancellationException
// once `stop` answers true.
void decodeDocument(std::string_view utf8, bool ignoreUnknownKeys, void* target,
                    const RecordSerializerBase& serializer, const StopCheck& stop);
}  // namespace detail

struct Json {
    bool ignoreUnknownKeys = false;
    bool prettyPrint = false;
    bool encodeDefaults = false;

    // Containers (objects and arrays) nested deeper than this fail the document.
    static constexpr int maxDepth = 512;
    // The reader asks its stop check once per this many values.
    static constexpr int stopCheckInterval = 256;

    template <Record T>
    T decodeFromString(std::string_view utf8, const StopCheck& stop = currentJobCancelled()) const {
        T out{};
        detail::decodeDocument(utf8, ignoreUnknownKeys, &out, T::serializer(), stop);
        return out;
    }

    template <Record T>
    T decodeFromQString(const QString& text, const StopCheck& stop = currentJobCancelled()) const {
        const QByteArray utf8 = text.toUtf8();
        return decodeFromString<T>(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), stop);
    }

    template <Record T>
    std::string encodeToString(const T& value) const {
        detail::Writer w(prettyPrint);
        T::serializer().encode(w, value, detail::EncodeOptions{encodeDefaults});
        return std::move(w.out());
    }

    template <Record T>
    QString encodeToQString(const T& value) const {
        const std::string utf8 = encodeToString(value);
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }
};

}  // namespace model
