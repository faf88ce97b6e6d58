/*
 * Everything a record can do is driven by its field table, a Serializer<T> that owns one Field per
 * member, in declaration order. Each Field delegates to the ValueCodec of its value type. Decoding
 * does not recurse: the reader hands each token to Serializer::accept, and when a token opens an
 * object or an array the codec calls DecodeContext::beginRecord or beginList, so the reader feeds
 * the following tokens to that new frame. Encoding walks the table into a Writer. toString(),
 * hashCode() and the QML maps walk the same table through the same codecs.
 */
#pragma once
// The one mechanism behind every record: a record's field table (its serializer()) lists
// the serial name and, in declaration order, each field's name, JSON key and member.
// Decoding, encoding, the text form, the hash and the QML view all walk that table, so
// no record carries hand-written code for any of them.
//
// Value kinds and their codecs (ValueCodec<V>):
//   QString, bool, int32_t, LinkType, QList<E> of any of these or of records, records.
// A field of type std::optional<V> is empty-tolerant (JSON null = absent); a field of a
// plain type (only OfficialVoteItem::type, a LinkType) takes no null.
#include "shared/model/Records.h"

#include <QJSValue>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace model {

// Any type with a static serializer() satisfies this; the codecs below also assume it returns a
// Serializer<T>.
template <class T>
concept Record = requires { T::serializer(); };

namespace detail {

// ---- hashing in 32-bit wrapping arithmetic ----

inline int32_t mix(int32_t h, int32_t next) {
    // h*31+next, computed in unsigned arithmetic so overflow wraps without undefined behaviour;
    // mix(1, 5) is 36.
    return static_cast<int32_t>(31u * static_cast<uint32_t>(h) + static_cast<uint32_t>(next));
}

// ---- decoding: the events of one JSON value, handed to the codecs by the reader ----

enum class TokenKind { Null, Bool, Integer, Float, String, Object, Array };

// One JSON value as the reader reports it. Only the members matching kind are meaningful; for
// Object and Array only kind is set, and their contents arrive as later tokens.
struct Token {
    TokenKind kind = TokenKind::Null;
    bool boolean = false;
    // When false, int32 holds nothing; the int32_t codec then fails with its own range message
    // rather than a kind mismatch.
    bool fitsInt32 = false;  // Integer only: the literal lies within 32 bits
    int32_t int32 = 0;
    // Codecs only read through this pointer during accept and copy what they keep.
    std::string* text = nullptr;  // String only (UTF-8, already validated by the parser)
};

const char* tokenKindName(TokenKind k);

// The text of a string token, every character kept (a leading U+FEFF included).
QString textFromUtf8(const std::string& utf8);

class RecordSerializerBase;

// What a list frame needs: how to take one element token into the list at `list`.
struct ListInfo {
    // Filled with ValueCodec<QList<E>>::acceptElement; it returns false after calling fail, so the
    // reader can stop on the first bad element.
    bool (*acceptElement)(class DecodeContext&, void* list, const Token&);
};

// The reader's side of decoding, seen by the codecs. Implemented in Json.cpp.
class DecodeContext {
public:
    // Called by a codec after it has reset `target` for a JSON object; the reader then routes that
    // object's keys to `serializer`.
    virtual void beginRecord(void* target, const RecordSerializerBase& serializer) = 0;
    // Called after the list at `target` has been cleared; each element token then goes through
    // info.acceptElement.
    virtual void beginList(void* target, const ListInfo& info) = 0;
    // Records the reason of a failure; always returns false so codecs can `return fail(...)`.
    virtual bool fail(std::string reason) = 0;

protected:
    // Protected and non-virtual, so no code can delete a reader through this interface.
    ~DecodeContext() = default;
};

// Yields messages such as "expected a string, got " followed by the token kind's name.
inline bool wrongKind(DecodeContext& ctx, const char* expected, const Token& t) {
    return ctx.fail(std::string("expected ") + expected + ", got " + tokenKindName(t.kind));
}

// ---- encoding: a small compact / pretty JSON writer ----

class Writer {
public:
    // Only appends; one writer builds one document, and out() is moved out when it is done.
    explicit Writer(bool pretty) : pretty_(pretty) {}
    std::string& out() { return out_; }

    void beginObject() { out_ += '{'; ++level_; first_ = true; }
    // The level drops before the newline, so the closing brace lines up with the line that opened
    // the object; with empty set, an object with no keys stays "{}" on one line.
    void endObject(bool empty) { --level_; if (!empty) newline(); out_ += '}'; first_ = false; }
    void beginArray() { out_ += '['; ++level_; first_ = true; }
    void endArray(bool empty) { --level_; if (!empty) newline(); out_ += ']'; first_ = false; }
    // In pretty mode {"a":1} comes out as "{", then "    "a": 1" on its own line, then "}".
    void key(const char* k) {
        separate();
        appendString(k, std::char_traits<char>::length(k));
        out_ += pretty_ ? ": " : ":";
    }
    void element() { separate(); }
    void null() { out_ += "null"; }
    void boolean(bool b) { out_ += b ? "true" : "false"; }
    void number(int32_t n) { out_ += std::to_string(n); }
    void string(const QString& s) {
        const QByteArray utf8 = s.toUtf8();
        appendString(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    }
    void appendString(const char* s, std::size_t n);

private:
    // Puts a comma before every item except the first in its container, then (pretty only) a line
    // break and indentation for the current level.
    void separate() {
        if (!first_) out_ += ',';
        first_ = false;
        newline();
    }
    void newline() {
        if (!pretty_) return;
        out_ += '\n';
        // Four blanks per open container, so a key inside two nested objects gets eight.
        out_.append(static_cast<std::size_t>(level_) * 4, ' ');
    }
    std::string out_;
    bool pretty_;
    bool first_ = true;
    int level_ = 0;
};

struct EncodeOptions {
    bool encodeDefaults = false;
};

// ---- value codecs ----

template <class V>
struct ValueCodec;

template <>
struct ValueCodec<QString> {
    // Copies the validated UTF-8 into the slot; any other kind, null included, fails the document.
    static bool accept(DecodeContext& ctx, QString& slot, const Token& t) {
        if (t.kind != TokenKind::String) return wrongKind(ctx, "a string", t);
        slot = textFromUtf8(*t.text);
        return true;
    }
    static void encode(Writer& w, const QString& v, const EncodeOptions&) { w.string(v); }
    static void text(QString& out, const QString& v) { out += v; }
    // 31-based over UTF-16 code units starting from 0: "ab" gives mix(0, 97) = 97, then 31*97 + 98
    // = 3105. The empty text hashes to 0, the same as an absent field.
    static int32_t hash(const QString& v) {
        int32_t h = 0;
        for (QChar c : v) h = mix(h, c.unicode());
        return h;
    }
    static QVariant toVariant(const QString& v) { return v; }
    static QString fromVariant(const QVariant& v) { return v.toString(); }
};

template <>
struct ValueCodec<bool> {
    static bool accept(DecodeContext& ctx, bool& slot, const Token& t) {
        if (t.kind != TokenKind::Bool) return wrongKind(ctx, "a boolean", t);
        slot = t.boolean;
        return true;
    }
    static void encode(Writer& w, bool v, const EncodeOptions&) { w.boolean(v); }
    static void text(QString& out, bool v) { out += v ? u"true" : u"false"; }
    // Absent (0) and false (0) hash alike; they are told apart only by operator==.
    static int32_t hash(bool v) { return v ? 1 : 0; }
    static QVariant toVariant(bool v) { return v; }
    static bool fromVariant(const QVariant& v) { return v.toBool(); }
};

template <>
struct ValueCodec<int32_t> {
    // Two separate failures: a float such as 1.0 fails on kind, while 2147483648 is an Integer
    // token that fails the range check.
    static bool accept(DecodeContext& ctx, int32_t& slot, const Token& t) {
        if (t.kind != TokenKind::Integer) return wrongKind(ctx, "an integer literal", t);
        if (!t.fitsInt32) return ctx.fail("integer outside the 32-bit range");
        slot = t.int32;
        return true;
    }
    static void encode(Writer& w, int32_t v, const EncodeOptions&) { w.number(v); }
    static void text(QString& out, int32_t v) { out += QString::number(v); }
    static int32_t hash(int32_t v) { return v; }
    static QVariant toVariant(int32_t v) { return v; }
    static int32_t fromVariant(const QVariant& v) { return v.toInt(); }
};

template <>
struct ValueCodec<LinkType> {
    // The match is exact and case-sensitive: "url" or "Dial" fails the document with the
    // unknown-type message.
    static bool accept(DecodeContext& ctx, LinkType& slot, const Token& t) {
        if (t.kind != TokenKind::String) return wrongKind(ctx, "\"URL\" or \"DIAL\"", t);
        if (*t.text == "URL") slot = LinkType::URL;
        else if (*t.text == "DIAL") slot = LinkType::DIAL;
        else return ctx.fail("unknown link type \"" + *t.text + "\" (expected \"URL\" or \"DIAL\")");
        return true;
    }
    static void encode(Writer& w, LinkType v, const EncodeOptions&) { w.string(LinkTypes::name(v)); }
    static void text(QString& out, LinkType v) { out += LinkTypes::name(v); }
    // The enum value: URL gives 0 and DIAL gives 1.
    static int32_t hash(LinkType v) { return static_cast<int32_t>(v); }
    static QVariant toVariant(LinkType v) { return LinkTypes::name(v); }
    // Lenient, unlike JSON decoding: anything other than the text "DIAL", null and unknown names
    // included, becomes URL.
    static LinkType fromVariant(const QVariant& v) {
        return v.toString() == QLatin1String("DIAL") ? LinkType::DIAL : LinkType::URL;
    }
};

// QML hands values over as QJSValue; converting it first lets the codecs below see plain maps,
// lists and scalars.
inline QVariant unwrapJs(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QJSValue>()) return v.value<QJSValue>().toVariant();
    return v;
}

inline bool isNullVariant(const QVariant& v) {
    // Also matches the nullptr variant that Field::toVariant produces for an absent value, so
    // absent survives a round trip through QML.
    return !v.isValid() || v.isNull() || v.metaType() == QMetaType::fromType<std::nullptr_t>();
}

template <class E>
struct ValueCodec<QList<E>> {
    // A null element fails even inside an empty-tolerant list field. emplaceBack appends a default
    // element first, so a record or list element is filled later by the frame its codec opens.
    static bool acceptElement(DecodeContext& ctx, void* list, const Token& t) {
        if (t.kind == TokenKind::Null) return ctx.fail("null list element");
        auto& l = *static_cast<QList<E>*>(list);
        return ValueCodec<E>::accept(ctx, l.emplaceBack(), t);
    }
    static const ListInfo& info() {
        static const ListInfo i{&acceptElement};
        return i;
    }
    // The clear lets a key given twice keep only its later array instead of appending to the
    // earlier one.
    static bool accept(DecodeContext& ctx, QList<E>& slot, const Token& t) {
        if (t.kind != TokenKind::Array) return wrongKind(ctx, "an array", t);
        slot.clear();
        ctx.beginList(&slot, info());
        return true;
    }
    // An empty list is written as "[]" with no line break, even when pretty printing.
    static void encode(Writer& w, const QList<E>& v, const EncodeOptions& o) {
        w.beginArray();
        for (const E& e : v) {
            w.element();
            ValueCodec<E>::encode(w, e, o);
        }
        w.endArray(v.isEmpty());
    }
    // Elements are joined by ", ": a list of the numbers 1 and 2 prints as "[1, 2]".
    static void text(QString& out, const QList<E>& v) {
        out += u'[';
        bool first = true;
        for (const E& e : v) {
            if (!first) out += u", ";
            first = false;
            ValueCodec<E>::text(out, e);
        }
        out += u']';
    }
    // Starts from 1, so an empty list hashes to 1 while an absent field hashes to 0; the
    // single-element list [2] gives mix(1, 2) = 33.
    static int32_t hash(const QList<E>& v) {
        int32_t g = 1;
        for (const E& e : v) g = mix(g, ValueCodec<E>::hash(e));
        return g;
    }
    static QVariant toVariant(const QList<E>& v) {
        QVariantList l;
        l.reserve(v.size());
        for (const E& e : v) l.append(ValueCodec<E>::toVariant(e));
        return l;
    }
    // A value that is not a list gives an empty list; each element is unwrapped on its own, since
    // QML may wrap elements individually.
    static QList<E> fromVariant(const QVariant& v) {
        QList<E> out;
        const QVariantList l = unwrapJs(v).toList();
        out.reserve(l.size());
        for (const QVariant& e : l) out.append(ValueCodec<E>::fromVariant(unwrapJs(e)));
        return out;
    }
};

// ---- record fields ----

template <class R>
class FieldBase {
public:
    // Only the pointers are stored, so name and key must outlive the field; the tables in
    // Records.cpp pass string literals. The key's length is measured once here for hasKey.
    FieldBase(const char* name, const char* key) : name_(name), key_(key), keyLength_(std::char_traits<char>::length(key)) {}
    virtual ~FieldBase() = default;
    const char* name() const { return name_; }
    const char* key() const { return key_; }
    // The cheap length test runs first, so most non-matching keys are rejected before any
    // character comparison.
    bool hasKey(std::string_view k) const { return k.size() == keyLength_ && k == key_; }

    virtual bool accept(DecodeContext& ctx, R& rec, const Token& t) const = 0;
    virtual bool isDefault(const R& rec) const = 0;
    virtual void encodeValue(Writer& w, const R& rec, const EncodeOptions& o) const = 0;
    virtual void text(QString& out, const R& rec) const = 0;
    virtual int32_t hash(const R& rec) const = 0;
    virtual QVariant toVariant(const R& rec) const = 0;
    virtual void fromVariant(R& rec, const QVariant& v) const = 0;

private:
    const char* name_;
    const char* key_;
    std::size_t keyLength_;
};

template <class R, class M>
class Field;

// An empty-tolerant field: JSON null and a missing key both leave it empty.
template <class R, class V>
class Field<R, std::optional<V>> final : public FieldBase<R> {
public:
    Field(const char* name, const char* key, std::optional<V> R::*m) : FieldBase<R>(name, key), m_(m) {}
    // Null clears the member; anything else first replaces any earlier value with a default V
    // through emplace(), then lets the codec fill it. For a record or a list, the codec only opens
    // a frame at this point.
    bool accept(DecodeContext& ctx, R& rec, const Token& t) const override {
        auto& slot = rec.*m_;
        if (t.kind == TokenKind::Null) {
            slot.reset();
            return true;
        }
        return ValueCodec<V>::accept(ctx, slot.emplace(), t);
    }
    // Absent is the only default, so with encodeDefaults off an absent field is left out and a
    // present empty text or list is still written.
    bool isDefault(const R& rec) const override { return !(rec.*m_).has_value(); }
    // The null branch is reached only when encodeDefaults forces absent fields to be written.
    void encodeValue(Writer& w, const R& rec, const EncodeOptions& o) const override {
        if (const auto& v = rec.*m_) ValueCodec<V>::encode(w, *v, o);
        else w.null();
    }
    void text(QString& out, const R& rec) const override {
        if (const auto& v = rec.*m_) ValueCodec<V>::text(out, *v);
        else out += u"null";
    }
    int32_t hash(const R& rec) const override {
        const auto& v = rec.*m_;
        return v ? ValueCodec<V>::hash(*v) : 0;
    }
    QVariant toVariant(const R& rec) const override {
        const auto& v = rec.*m_;
        // An absent value becomes a nullptr variant, which QML sees as null.
        return v ? ValueCodec<V>::toVariant(*v) : QVariant::fromValue(nullptr);
    }
    void fromVariant(R& rec, const QVariant& raw) const override {
        const QVariant v = unwrapJs(raw);
        if (isNullVariant(v)) (rec.*m_).reset();
        else rec.*m_ = ValueCodec<V>::fromVariant(v);
    }

private:
    std::optional<V> R::*m_;
};

// A field that is never empty (OfficialVoteItem::type): null fails, the default is the
// member's value in a default-constructed record.
template <class R, class V>
class Field final : public FieldBase<R> {
public:
    // The default is read from a value-initialised record, so for OfficialVoteItem::type it is
    // URL; isDefault and fromVariant compare against this copy.
    Field(const char* name, const char* key, V R::*m) : FieldBase<R>(name, key), m_(m), default_(R{}.*m) {}
    bool accept(DecodeContext& ctx, R& rec, const Token& t) const override {
        // Unlike the optional field, null is not treated as absent here and fails the whole
        // document.
        if (t.kind == TokenKind::Null) return ctx.fail("null is not allowed here");
        return ValueCodec<V>::accept(ctx, rec.*m_, t);
    }
    bool isDefault(const R& rec) const override { return rec.*m_ == default_; }
    void encodeValue(Writer& w, const R& rec, const EncodeOptions& o) const override {
        ValueCodec<V>::encode(w, rec.*m_, o);
    }
    void text(QString& out, const R& rec) const override { ValueCodec<V>::text(out, rec.*m_); }
    int32_t hash(const R& rec) const override { return ValueCodec<V>::hash(rec.*m_); }
    QVariant toVariant(const R& rec) const override { return ValueCodec<V>::toVariant(rec.*m_); }
    void fromVariant(R& rec, const QVariant& raw) const override {
        const QVariant v = unwrapJs(raw);
        // A null from QML restores the default instead of failing, since this side has no error
        // channel.
        rec.*m_ = isNullVariant(v) ? default_ : ValueCodec<V>::fromVariant(v);
    }

private:
    V R::*m_;
    V default_;
};

// The type-erased face of a record's serializer, used by the reader.
class RecordSerializerBase {
public:
    virtual ~RecordSerializerBase() = default;
    virtual const char* serialName() const = 0;
    // Returns -1 when no field has the key.
    virtual int findField(std::string_view key) const = 0;
    virtual const char* fieldKey(int index) const = 0;
    // Gives the record at `rec` the value of a default-constructed record.
    virtual void reset(void* rec) const = 0;
    // `field` must be an index returned by findField for this serializer; it is not range-checked.
    virtual bool accept(DecodeContext& ctx, void* rec, int field, const Token& t) const = 0;
};

}  // namespace detail

// A record's field table. Created once per record type (a function-local static in the
// record's serializer()), so construction is thread-safe.
template <class T>
class Serializer final : public detail::RecordSerializerBase {
public:
    // typeName is the part after the last dot, so "model.ShowItem" gives "ShowItem" and a name
    // without a dot is used whole; it is the prefix of toString().
    Serializer(const char* serialName, std::vector<std::unique_ptr<detail::FieldBase<T>>> fields)
        : serialName_(serialName), fields_(std::move(fields)) {
        const std::string_view s(serialName_);
        const auto dot = s.rfind('.');
        typeName_ = QString::fromLatin1(dot == std::string_view::npos ? s : s.substr(dot + 1));
    }

    const char* serialName() const override { return serialName_; }
    const QString& typeName() const { return typeName_; }
    const std::vector<std::unique_ptr<detail::FieldBase<T>>>& fields() const { return fields_; }

    // Linear search over the table in declaration order; the first field with the key wins.
    int findField(std::string_view key) const override {
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i]->hasKey(key)) return static_cast<int>(i);
        return -1;
    }
    const char* fieldKey(int index) const override { return fields_[static_cast<std::size_t>(index)]->key(); }
    void reset(void* rec) const override { *static_cast<T*>(rec) = T{}; }
    // Casts `rec` to T unchecked; the reader must pass the record that beginRecord registered with
    // this serializer.
    bool accept(detail::DecodeContext& ctx, void* rec, int field, const detail::Token& t) const override {
        return fields_[static_cast<std::size_t>(field)]->accept(ctx, *static_cast<T*>(rec), t);
    }

    // OfficialVoteItem{.name = u"A"_s} encodes as {"name":"A"}: link is absent and type is at its
    // default, so both are skipped. A record with every field at its default encodes as {}.
    void encode(detail::Writer& w, const T& rec, const detail::EncodeOptions& o) const {
        w.beginObject();
        bool empty = true;
        for (const auto& f : fields_) {
            if (!o.encodeDefaults && f->isDefault(rec)) continue;
            w.key(f->key());
            f->encodeValue(w, rec, o);
            empty = false;
        }
        w.endObject(empty);
    }
    // Every field is printed, absent ones as null: HistoryItem{.week = 2} prints as
    // "HistoryItem(week=2, notes=null)".
    void text(QString& out, const T& rec) const {
        out += typeName_;
        out += u'(';
        bool first = true;
        for (const auto& f : fields_) {
            if (!first) out += u", ";
            first = false;
            out += QLatin1String(f->name());
            out += u'=';
            f->text(out, rec);
        }
        out += u')';
    }
    // The first field's hash is the starting value instead of a constant: HistoryItem{.week = 2}
    // gives 2, then mix(2, 0) = 62 for the absent notes.
    int32_t hash(const T& rec) const {
        int32_t h = 0;
        bool first = true;
        for (const auto& f : fields_) {
            h = first ? f->hash(rec) : detail::mix(h, f->hash(rec));
            first = false;
        }
        return h;
    }

private:
    const char* serialName_;
    QString typeName_;
    std::vector<std::unique_ptr<detail::FieldBase<T>>> fields_;
};

namespace detail {

// A record nested in another record or in a list.
template <Record R>
struct ValueCodec<R> {
    // The slot is reset before the frame opens, so keys missing from the object keep their
    // defaults and no earlier value leaks through.
    static bool accept(DecodeContext& ctx, R& slot, const Token& t) {
        if (t.kind != TokenKind::Object) return wrongKind(ctx, "an object", t);
        slot = R{};
        ctx.beginRecord(&slot, R::serializer());
        return true;
    }
    static void encode(Writer& w, const R& v, const EncodeOptions& o) { R::serializer().encode(w, v, o); }
    static void text(QString& out, const R& v) { R::serializer().text(out, v); }
    static int32_t hash(const R& v) { return R::serializer().hash(v); }
    // The map's keys are the field names, not the JSON keys (moreInfo, not more_info); the record
    // itself rides along under "record".
    static QVariant toVariant(const R& v) {
        QVariantMap m;
        for (const auto& f : R::serializer().fields()) m.insert(QLatin1String(f->name()), f->toVariant(v));
        m.insert(QStringLiteral("record"), QVariant::fromValue(v));
        return m;
    }
    // Tries the fast paths in order: a variant holding an R, then the map's "record" entry.
    // Otherwise it rebuilds from the entries named after fields; missing entries keep their
    // defaults, and a value that is not a map gives a default record.
    static R fromVariant(const QVariant& raw) {
        const QVariant v = unwrapJs(raw);
        if (v.metaType() == QMetaType::fromType<R>()) return v.value<R>();
        const QVariantMap m = v.toMap();
        const QVariant held = m.value(QStringLiteral("record"));
        if (held.metaType() == QMetaType::fromType<R>()) return held.value<R>();
        R out{};
        for (const auto& f : R::serializer().fields()) {
            const auto it = m.constFind(QLatin1String(f->name()));
            if (it != m.constEnd()) f->fromVariant(out, *it);
        }
        return out;
    }
};

template <class R, class M>
std::unique_ptr<FieldBase<R>> field(const char* name, const char* key, M R::*member) {
    return std::make_unique<Field<R, M>>(name, key, member);
}

// Builds a record's table: makeSerializer<T>("model.T", field("a", "a", &T::a), ...).
template <class T, class... F>
Serializer<T> makeSerializer(const char* serialName, F&&... fields) {
    std::vector<std::unique_ptr<FieldBase<T>>> v;
    v.reserve(sizeof...(F));
    (v.push_back(std::forward<F>(fields)), ...);
    return Serializer<T>(serialName, std::move(v));
}

}  // namespace detail

// Generic text form and hash, used by every record's toString() and hashCode().
template <Record T>
QString recordText(const T& rec) {
    // Builds the text form by walking the record's table; it is the body of every record's
    // toString().
    QString out;
    T::serializer().text(out, rec);
    return out;
}

template <Record T>
int32_t recordHash(const T& rec) {
    // Takes the field-table hash, so two equal records always hash alike.
    return T::serializer().hash(rec);
}

}  // namespace model
