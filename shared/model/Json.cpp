// The reader: nlohmann::json's SAX parser feeds the records' field tables directly, so no
// document tree is ever built (nothing to copy, dump or compare), and nesting is counted
// as it is read.
#include "shared/model/Json.h"

#include "platform/runtime/Job.h"

#include <QStringDecoder>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

namespace model {

StopCheck currentJobCancelled() {
    platform::runtime::Job* job = platform::runtime::currentJob();
    if (!job) return {};
    return [job] { return job->isCancelled(); };
}

namespace detail {

QString textFromUtf8(const std::string& utf8) {
    if (!utf8.starts_with("\xEF\xBB\xBF"))
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // QString::fromUtf8 drops a leading byte-order mark; inside a text it is a character.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

const char* tokenKindName(TokenKind k) {
    switch (k) {
    case TokenKind::Null: return "null";
    case TokenKind::Bool: return "a boolean";
    case TokenKind::Integer: return "an integer";
    case TokenKind::Float: return "a non-integer number";
    case TokenKind::String: return "a string";
    case TokenKind::Object: return "an object";
    case TokenKind::Array: return "an array";
    }
    return "a value";
}

void Writer::appendString(const char* s, std::size_t n) {
    out_ += '"';
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\b': out_ += "\\b"; break;
        case '\f': out_ += "\\f"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out_ += buf;
            } else {
                out_ += static_cast<char>(c);
            }
        }
    }
    out_ += '"';
}

namespace {

using nlohmann::json;

class SaxDecoder final : public DecodeContext {
public:
    SaxDecoder(bool ignoreUnknownKeys, void* root, const RecordSerializerBase& rootSerializer, const StopCheck& stop)
        : ignoreUnknown_(ignoreUnknownKeys), root_(root), rootSerializer_(rootSerializer), stop_(stop) {
        frames_.reserve(16);
    }

    const std::string& error() const { return error_; }
    // The parse ended because the stop check answered true.
    bool stopped() const { return stopped_; }
    // The parse ended at a number that no double holds.
    bool numberOverflow() const { return numberOverflow_; }

    // DecodeContext
    void beginRecord(void* target, const RecordSerializerBase& serializer) override {
        frames_.push_back(Frame{&serializer, nullptr, target, -1});
    }
    void beginList(void* target, const ListInfo& info) override {
        frames_.push_back(Frame{nullptr, &info, target, -1});
    }
    bool fail(std::string reason) override {
        if (!error_.empty()) return false;
        const Frame* rec = innermostRecord();
        error_ = rootSerializer_.serialName();
        error_ += ": ";
        if (rec) {
            error_ += rec->record->serialName();
            if (rec->field >= 0) {
                error_ += " key \"";
                error_ += rec->record->fieldKey(rec->field);
                error_ += '"';
            }
            error_ += ": ";
        }
        error_ += reason;
        return false;
    }

    // nlohmann SAX interface
    bool null() { return scalar(Token{TokenKind::Null}); }
    bool boolean(bool v) {
        Token t{TokenKind::Bool};
        t.boolean = v;
        return scalar(t);
    }
    bool number_integer(json::number_integer_t v) {
        Token t{TokenKind::Integer};
        t.fitsInt32 = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
        t.int32 = t.fitsInt32 ? static_cast<int32_t>(v) : 0;
        return scalar(t);
    }
    bool number_unsigned(json::number_unsigned_t v) {
        Token t{TokenKind::Integer};
        t.fitsInt32 = v <= static_cast<json::number_unsigned_t>(std::numeric_limits<int32_t>::max());
        t.int32 = t.fitsInt32 ? static_cast<int32_t>(v) : 0;
        return scalar(t);
    }
    bool number_float(json::number_float_t, const json::string_t&) { return scalar(Token{TokenKind::Float}); }
    bool string(json::string_t& v) {
        Token t{TokenKind::String};
        t.text = &v;
        return scalar(t);
    }
    bool binary(json::binary_t&) { return fail("binary values are not JSON"); }

    bool start_object(std::size_t) { return open(TokenKind::Object); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(TokenKind::Array); }
    bool end_array() { return close(); }

    bool key(json::string_t& k) {
        if (skipDepth_ > 0) return true;
        Frame& top = frames_.back();  // the parser only gives keys inside an object, which is a record frame
        const int index = top.record->findField(k);
        if (index >= 0) {
            top.field = index;
            return true;
        }
        if (ignoreUnknown_) {
            top.field = kSkip;
            return true;
        }
        top.field = -1;
        return fail("unknown key \"" + k + "\"");
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        // nlohmann's id for a number literal beyond the range of a double
        if (ex.id == 406) numberOverflow_ = true;
        if (error_.empty()) {
            error_ = rootSerializer_.serialName();
            error_ += ": malformed JSON at byte " + std::to_string(position) + ": " + ex.what();
        }
        return false;
    }

private:
    static constexpr int kSkip = -2;

    struct Frame {
        const RecordSerializerBase* record;  // a record frame, or
        const ListInfo* list;                // a list frame
        void* target;
        int field;  // record frames: the field of the current key, -1 none, kSkip undeclared
    };

    const Frame* innermostRecord() const {
        for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
            if (it->record) return &*it;
        return nullptr;
    }

    // Once per stopCheckInterval values (the first value included) asks the stop check.
    bool tick() {
        if (!stop_ || ++sinceCheck_ < Json::stopCheckInterval) return true;
        sinceCheck_ = 0;
        if (!stop_()) return true;
        stopped_ = true;
        return false;
    }

    bool open(TokenKind kind) {
        if (!tick()) return false;
        if (++depth_ > Json::maxDepth)
            return fail("nesting deeper than " + std::to_string(Json::maxDepth) + " levels");
        if (skipDepth_ > 0) {
            ++skipDepth_;
            return true;
        }
        if (!frames_.empty() && frames_.back().record && frames_.back().field == kSkip) {
            frames_.back().field = -1;
            skipDepth_ = 1;
            return true;
        }
        return value(Token{kind});
    }

    bool close() {
        --depth_;
        if (skipDepth_ > 0) {
            --skipDepth_;
            return true;
        }
        frames_.pop_back();
        return true;
    }

    bool scalar(const Token& t) {
        if (!tick()) return false;
        if (skipDepth_ > 0) return true;
        if (!frames_.empty() && frames_.back().record && frames_.back().field == kSkip) {
            frames_.back().field = -1;
            return true;
        }
        return value(t);
    }

    // One value (a scalar or the start of a container) for whatever the top frame awaits.
    // The codec may push a frame, so nothing of the top frame is kept by reference.
    bool value(const Token& t) {
        if (frames_.empty()) {
            if (rootTaken_) return fail("more than one document");
            rootTaken_ = true;
            if (t.kind != TokenKind::Object) return wrongKind(*this, "an object", t);
            beginRecord(root_, rootSerializer_);
            return true;
        }
        const Frame top = frames_.back();
        if (top.record) return top.record->accept(*this, top.target, top.field, t);
        return top.list->acceptElement(*this, top.target, t);
    }

    bool ignoreUnknown_;
    void* root_;
    const RecordSerializerBase& rootSerializer_;
    const StopCheck& stop_;
    int sinceCheck_ = Json::stopCheckInterval - 1;
    bool stopped_ = false;
    bool numberOverflow_ = false;
    std::vector<Frame> frames_;
    std::string error_;
    int depth_ = 0;
    int skipDepth_ = 0;
    bool rootTaken_ = false;
};

// Whether `s` is a number as JSON writes one: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view s) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i > from;
    };
    if (i < s.size() && s[i] == '-') ++i;
    if (i < s.size() && s[i] == '0') ++i;
    else if (!digits()) return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == s.size();
}

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// A copy of `in` in which every number literal outside the strings that no double holds
// (1e309, a 400-digit integer) is replaced in place, padded with blanks, by a small one of
// the same kind: an integer by one outside 32 bits, any other number by 0e0. Such a number
// is either under a skipped key or fails its field's kind or range check, and the
// replacement keeps both the skip and the failure, and every byte position.
std::string tameNumbers(std::string_view in) {
    std::string out(in);
    bool inString = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) continue;
        std::size_t end = i;
        bool integer = true;
        while (end < out.size() && isNumberChar(out[end])) {
            if (out[end] == '.' || out[end] == 'e' || out[end] == 'E') integer = false;
            ++end;
        }
        const std::string_view token(out.data() + i, end - i);
        double ignored = 0;
        const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), ignored);
        if (isJsonNumber(token) && ec == std::errc::result_out_of_range) {
            const bool negative = token.front() == '-';
            const std::string_view small = integer ? (negative ? "-9999999999" : "9999999999") : (negative ? "-0e0" : "0e0");
            // Every literal out of a double's range is longer than its replacement.
            if (small.size() <= token.size()) {
                out.replace(i, small.size(), small);
                std::fill(out.begin() + static_cast<std::ptrdiff_t>(i + small.size()),
                          out.begin() + static_cast<std::ptrdiff_t>(end), ' ');
            }
        }
        i = end - 1;
    }
    return out;
}

enum class Outcome { Decoded, Failed, Stopped, NumberOverflow };

Outcome parse(std::string_view utf8, SaxDecoder& decoder) {
    const bool ok = json::sax_parse(utf8.data(), utf8.data() + utf8.size(), &decoder,
                                    json::input_format_t::json, /*strict=*/true);
    if (ok) return Outcome::Decoded;
    if (decoder.stopped()) return Outcome::Stopped;
    return decoder.numberOverflow() ? Outcome::NumberOverflow : Outcome::Failed;
}

}  // namespace

void decodeDocument(std::string_view utf8, bool ignoreUnknownKeys, void* target,
                    const RecordSerializerBase& serializer, const StopCheck& stop) {
    // The parser takes a NUL byte for the end of the input; in a JSON text it can only be an
    // error (a string holds it escaped), so the document is refused before it is read.
    if (const void* nul = utf8.empty() ? nullptr : std::memchr(utf8.data(), '\0', utf8.size())) {
        const auto offset = static_cast<const char*>(nul) - utf8.data();
        throw SerializationException(std::string(serializer.serialName()) + ": malformed JSON at byte " +
                                     std::to_string(offset + 1) + ": a NUL byte");
    }
    SaxDecoder decoder(ignoreUnknownKeys, target, serializer, stop);
    Outcome outcome = parse(utf8, decoder);
    std::string error = decoder.error();
    if (outcome == Outcome::NumberOverflow) {
        // Read again from the start, with the numbers that no double holds made small.
        serializer.reset(target);
        SaxDecoder again(ignoreUnknownKeys, target, serializer, stop);
        outcome = parse(tameNumbers(utf8), again);
        error = again.error();
    }
    if (outcome == Outcome::Stopped) throw platform::runtime::CancellationException();
    if (outcome != Outcome::Decoded) {
        throw SerializationException(error.empty() ? std::string(serializer.serialName()) + ": decoding failed"
                                                   : error);
    }
}

}  // namespace detail
}  // namespace model
