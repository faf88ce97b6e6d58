// The reader: nlohmann::json's SAX parser feeds the records' field tables directly, so no
// document tree is ever built (nothing to copy, dump or compare), and nesting is counted
// as it is read.
#include "model/Json.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <limits>
#include <vector>

namespace model {
namespace detail {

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
    SaxDecoder(bool ignoreUnknownKeys, void* root, const RecordSerializerBase& rootSerializer)
        : ignoreUnknown_(ignoreUnknownKeys), root_(root), rootSerializer_(rootSerializer) {
        frames_.reserve(16);
    }

    const std::string& error() const { return error_; }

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

    bool open(TokenKind kind) {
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
    std::vector<Frame> frames_;
    std::string error_;
    int depth_ = 0;
    int skipDepth_ = 0;
    bool rootTaken_ = false;
};

}  // namespace

void decodeDocument(std::string_view utf8, bool ignoreUnknownKeys, void* target,
                    const RecordSerializerBase& serializer) {
    SaxDecoder decoder(ignoreUnknownKeys, target, serializer);
    const bool ok = json::sax_parse(utf8.data(), utf8.data() + utf8.size(), &decoder,
                                    json::input_format_t::json, /*strict=*/true);
    if (!ok) {
        throw SerializationException(decoder.error().empty()
                                         ? std::string(serializer.serialName()) + ": decoding failed"
                                         : decoder.error());
    }
}

}  // namespace detail
}  // namespace model
