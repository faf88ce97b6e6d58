// The catalogue's records: JSON reading and writing under both reader settings, text
// forms, hashes, equality and the QML view.
#include "shared/model/Json.h"
#include "shared/model/QmlRecords.h"
#include "shared/model/Records.h"
#include "platform/runtime/Job.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace model;

namespace {

// The catalogue client's reader: keys a record does not declare are skipped, but their values are
// still read through, so bad UTF-8 or too-deep nesting inside them still fails the document.
const Json kCatalogue{.ignoreUnknownKeys = true};
// Default settings: any undeclared key fails the whole document.
const Json kStrict{};

// Names the element type explicitly, so nested brace lists of records become a QList<T> before
// being put into the records' list fields.
template <class T>
QList<T> list(std::initializer_list<T> items) { return QList<T>(items); }

// Every field is set. The name holds quotes, a newline and a character outside the Basic
// Multilingual Plane, and there is an empty note. The weeks sit at both ends of int32, and the
// last history entry has both fields absent. The minimum is written as -2147483647 - 1 because the
// literal 2147483648 does not fit in int, so -2147483648 would not be an int expression.
ParticipantItem fullParticipant() {
    return ParticipantItem{
        .image = u"http://h/p.png"_s,
        .eliminatedDate = u"12 Mar"_s,
        .name = u"Ásta \"Ace\" Ó\nNeill 😀"_s,
        .id = u"p1"_s,
        .isNominated = true,
        .isCaptain = false,
        .fullImage = u"http://h/full.webp"_s,
        .dialNumber = u"0123"_s,
        .history = list<HistoryItem>({HistoryItem{.week = 1, .notes = list<QString>({u"Entered"_s, u""_s})},
                                      HistoryItem{.week = -2147483647 - 1, .notes = QList<QString>{}},
                                      HistoryItem{.week = 2147483647}, HistoryItem{}}),
    };
}

// The third official vote has every field default, and its type is then URL, which the writer
// leaves out.
VotingOption fullVoting() {
    return VotingOption{
        .officialVote = list<OfficialVoteItem>({OfficialVoteItem{.name = u"Web"_s, .link = u"http://v"_s},
                                                OfficialVoteItem{.name = u"Call"_s, .link = u"+100"_s, .type = LinkType::DIAL},
                                                OfficialVoteItem{}}),
        .unofficialVoting = list<UnofficialVotingItem>({UnofficialVotingItem{.name = u"Fan"_s, .link = u"http://f"_s}}),
    };
}

// ---- decoding what the catalogue holds ----

struct DecodeCase {
    const char* label;
    std::string json;
    // Runs the EXPECT_EQ built by gives; gtest records any mismatch itself, so the check returns
    // nothing.
    std::function<void(const std::string&)> check;
};

template <class T>
std::function<void(const std::string&)> gives(T expected, const Json& json = kCatalogue) {
    return [expected, json](const std::string& text) { EXPECT_EQ(json.decodeFromString<T>(text), expected); };
}

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesTheRecord) {
    const auto& c = GetParam();
    // ASSERT_NO_THROW turns a decode exception into a failure that prints the input, instead of an
    // uncaught exception ending the test.
    ASSERT_NO_THROW(c.check(c.json)) << c.json;
}

// A null list or null text equals an absent one. A repeated key keeps its last value, and a later
// null clears it. snake_case flags are undeclared and are skipped by this reader. -0 reads as 0.
// 400 nested arrays under an unknown key stay within the nesting limit, while the 100000-deep
// documents further down exceed it. Every case uses kCatalogue unless kStrict is passed.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, Decoding,
    ::testing::Values(
        DecodeCase{"EmptyIndex", "{}", gives(ShowList{})},
        DecodeCase{"EmptyLists", R"({"shows": [], "reviewers": []})",
                   gives(ShowList{.shows = QList<ShowItem>{}, .reviewers = QList<ReviewerItem>{}})},
        DecodeCase{"NullListIsAbsent", R"({"shows": null, "reviewers": null})", gives(ShowList{})},
        DecodeCase{"OnlyStartDate", R"({"shows":[{"start_date":"2023-01-02"}]})",
                   gives(ShowList{.shows = list<ShowItem>({ShowItem{.startDate = u"2023-01-02"_s}})})},
        DecodeCase{"NullTextIsAbsent", R"({"shows":[{"title":null,"host":"H"}]})",
                   gives(ShowList{.shows = list<ShowItem>({ShowItem{.host = u"H"_s}})})},
        DecodeCase{"DuplicateKeyKeepsLater", R"({"shows":[{"id":"a","id":"b"}],"shows":[{"id":"c","id":"d"}]})",
                   gives(ShowList{.shows = list<ShowItem>({ShowItem{.id = u"d"_s}})})},
        DecodeCase{"DuplicateKeyNullClears", R"({"reviewers":[{"url":"u","url":null}]})",
                   gives(ShowList{.reviewers = list<ReviewerItem>({ReviewerItem{}})})},
        DecodeCase{"UnknownKeysSkipped",
                   R"({"extra":{"a":[1,2.5,{"b":null,"c":[[[]]]}],"d":"x"},"shows":[{"x":true,"title":"t","y":[]}],"z":null})",
                   gives(ShowList{.shows = list<ShowItem>({ShowItem{.title = u"t"_s}})})},
        DecodeCase{"UnicodeAndEscapes", R"({"reviewers":[{"channel_name":"\u00e9\ud83d\ude00 Ω \"q\"\\\n"}]})",
                   gives(ShowList{.reviewers = list<ReviewerItem>({ReviewerItem{.channelName = u"é😀 Ω \"q\"\\\n"_s}})})},
        DecodeCase{"WhiteSpaceAroundDocument", " \n\t{ \"shows\" : [ ] } \r\n ",
                   gives(ShowList{.shows = QList<ShowItem>{}})},
        DecodeCase{"EmptyDetail", "{}", gives(ShowDetail{})},
        DecodeCase{"VotingOptionsNull", R"({"voting_options":null})", gives(ShowDetail{})},
        DecodeCase{"VotingOptionsEmptyObject", R"({"voting_options":{}})", gives(ShowDetail{.votingOption = VotingOption{}})},
        DecodeCase{"OfficialVoteOnlyName", R"({"official_vote":[{"name":"abc"}]})",
                   gives(VotingOption{.officialVote = list<OfficialVoteItem>({OfficialVoteItem{.name = u"abc"_s}})})},
        DecodeCase{"OfficialVoteDial", R"({"official_vote":[{"type":"DIAL","link":"123"}]})",
                   gives(VotingOption{.officialVote = list<OfficialVoteItem>(
                                          {OfficialVoteItem{.link = u"123"_s, .type = LinkType::DIAL}})})},
        DecodeCase{"SnakeCaseFlagsAreNotTheRecords", R"({"participants":[{"is_nominated":true,"is_captain":true,"name":"n"}]})",
                   gives(ShowDetail{.participants = list<ParticipantItem>({ParticipantItem{.name = u"n"_s}})})},
        DecodeCase{"Flags", R"({"participants":[{"isNominated":false,"isCaptain":true}]})",
                   gives(ShowDetail{.participants = list<ParticipantItem>(
                                        {ParticipantItem{.isNominated = false, .isCaptain = true}})})},
        DecodeCase{"WeekLimits", R"({"week":-2147483648,"notes":["a",""]})",
                   gives(HistoryItem{.week = -2147483647 - 1, .notes = list<QString>({u"a"_s, u""_s})})},
        DecodeCase{"WeekMax", R"({"week":2147483647})", gives(HistoryItem{.week = 2147483647})},
        DecodeCase{"NegativeZeroWeek", R"({"week":-0})", gives(HistoryItem{.week = 0})},
        DecodeCase{"NestedWithinLimitUnderUnknownKey",
                   "{\"deep\":" + std::string(400, '[') + std::string(400, ']') + "}", gives(ShowDetail{})},
        DecodeCase{"StrictReaderTakesDeclaredKeys", R"({"name":"n","history":[{"week":3,"notes":[]}]})",
                   gives(ParticipantItem{.name = u"n"_s,
                                         .history = list<HistoryItem>({HistoryItem{.week = 3, .notes = QList<QString>{}}})},
                         kStrict)}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- documents that fail as a whole ----

struct FailureCase {
    const char* label;
    const char* root;            // the record type read, when not the one named in the message
    std::string json;
    bool strict;                 // the reader that rejects undeclared keys
    const char* serialName;      // the record the message must name
    const char* detail;          // a further part of the message
};

// Discards the decoded value; only whether the call throws matters.
template <class T>
void decodeAs(const Json& json, const std::string& text) { (void)json.decodeFromString<T>(text); }

class Failing : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failing, ThrowsWithDiagnostic) {
    const auto& c = GetParam();
    const Json& json = c.strict ? kStrict : kCatalogue;
    try {
        // When root is null, the record named in the message is also the one read.
        const std::string root(c.root ? c.root : c.serialName);
        // Chooses the type to read from its serial name; any name not listed reads a HistoryItem.
        if (root == "model.ShowList") decodeAs<ShowList>(json, c.json);
        else if (root == "model.ShowDetail") decodeAs<ShowDetail>(json, c.json);
        else if (root == "model.ParticipantItem") decodeAs<ParticipantItem>(json, c.json);
        else if (root == "model.VotingOption") decodeAs<VotingOption>(json, c.json);
        else decodeAs<HistoryItem>(json, c.json);
        // Reached only if decoding did not throw. Any exception other than SerializationException
        // escapes the catch below and fails the test too.
        ADD_FAILURE() << "decoded: " << c.json.substr(0, 200);
    } catch (const SerializationException& e) {
        const std::string message = e.what();
        // The message names the innermost record at fault, not the root. For "NumberForText" a
        // ShowList is read, yet the message must name model.ShowItem.
        EXPECT_NE(message.find(c.serialName), std::string::npos) << message;
        EXPECT_NE(message.find(c.detail), std::string::npos) << message;
    }
}

// 100000 opening brackets and then 100000 closing ones: well-formed, but far deeper than the
// nesting limit.
const std::string kDeepArrays = std::string(100000, '[') + std::string(100000, ']');
// deepObjects(2) gives {"a":{"a":1}}, that is, n objects each nested under the key "a", with 1 at
// the bottom.
std::string deepObjects(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "{\"a\":";
    s += "1";
    s += std::string(static_cast<std::size_t>(n), '}');
    return s;
}

// A value of the wrong kind fails, naming the record that holds the field. type accepts only "URL"
// and "DIAL", and a week must be an integer literal within 32 bits; past 64 bits the message names
// the key instead. Content after the document, a comment, empty input, NaN and bad UTF-8 anywhere,
// even in a skipped key, are malformed. Too-deep nesting fails even when left unclosed, but the
// strict reader reports the undeclared "x" first, and a deep array at the root is reported as not
// being an object.
INSTANTIATE_TEST_SUITE_P(
    Documents, Failing,
    ::testing::Values(
        FailureCase{"NullShow", nullptr, R"({"shows":[null]})", false, "model.ShowList", "null list element"},
        FailureCase{"NullReviewer", nullptr, R"({"reviewers":[{},null]})", false, "model.ShowList", "null list element"},
        FailureCase{"NumberForText", "model.ShowList", R"({"shows":[{"id":5}]})", false, "model.ShowItem", "key \"id\""},
        FailureCase{"BoolForText", "model.ShowList", R"({"reviewers":[{"url":true}]})", false, "model.ReviewerItem", "expected a string"},
        FailureCase{"ObjectForList", nullptr, R"({"shows":{}})", false, "model.ShowList", "expected an array"},
        FailureCase{"ArrayForVotingOptions", nullptr, R"({"voting_options":[]})", false, "model.ShowDetail", "expected an object"},
        FailureCase{"ObjectForParticipants", nullptr, R"({"participants":{}})", false, "model.ShowDetail", "expected an array"},
        FailureCase{"StringForFlag", "model.ShowDetail", R"({"participants":[{"isCaptain":"true"}]})", false, "model.ParticipantItem", "boolean"},
        FailureCase{"NumberForFlag", "model.ShowDetail", R"({"participants":[{"isNominated":1}]})", false, "model.ParticipantItem", "boolean"},
        FailureCase{"TypeNull", "model.ShowDetail", R"({"voting_options":{"official_vote":[{"name":"a","type":null}]}})", false,
                    "model.OfficialVoteItem", "key \"type\""},
        FailureCase{"TypeLowerCase", "model.ShowDetail", R"({"voting_options":{"official_vote":[{"type":"dial"}]}})", false,
                    "model.OfficialVoteItem", "dial"},
        FailureCase{"TypeLowerUrl", nullptr, R"({"official_vote":[{"type":"url"}]})", false, "model.VotingOption", "url"},
        FailureCase{"TypeOtherWord", nullptr, R"({"official_vote":[{"type":"SMS"}]})", false, "model.VotingOption", "SMS"},
        FailureCase{"TypeNumber", nullptr, R"({"official_vote":[{"type":0}]})", false, "model.VotingOption", "key \"type\""},
        FailureCase{"NullNote", "model.ShowDetail", R"({"participants":[{"history":[{"notes":["a",null]}]}]})", false, "model.HistoryItem",
                    "null list element"},
        FailureCase{"NullHistoryEntry", "model.ShowDetail", R"({"participants":[{"history":[null]}]})", false, "model.ParticipantItem",
                    "null list element"},
        FailureCase{"NumberNote", nullptr, R"({"notes":[1]})", false, "model.HistoryItem", "expected a string"},
        FailureCase{"WeekAbove32Bits", nullptr, R"({"week":2147483648})", false, "model.HistoryItem", "32-bit"},
        FailureCase{"WeekBelow32Bits", nullptr, R"({"week":-2147483649})", false, "model.HistoryItem", "32-bit"},
        FailureCase{"WeekAbove64Bits", nullptr, R"({"week":18446744073709551616})", false, "model.HistoryItem", "key \"week\""},
        FailureCase{"WeekWithFraction", nullptr, R"({"week":1.0})", false, "model.HistoryItem", "integer literal"},
        FailureCase{"WeekWithExponent", nullptr, R"({"week":1e2})", false, "model.HistoryItem", "integer literal"},
        FailureCase{"WeekAsText", nullptr, R"({"week":"1"})", false, "model.HistoryItem", "integer literal"},
        FailureCase{"UndeclaredKeyRejected", nullptr, R"({"name":"n","is_nominated":true})", true, "model.ParticipantItem",
                    "unknown key \"is_nominated\""},
        FailureCase{"UndeclaredNestedKeyRejected", "model.VotingOption", R"({"official_vote":[{"name":"n","Type":"URL"}]})", true,
                    "model.OfficialVoteItem", "unknown key \"Type\""},
        FailureCase{"KeysMatchCase", nullptr, R"({"Name":"n"})", true, "model.ParticipantItem", "unknown key"},
        FailureCase{"TrailingDocument", nullptr, "{} {}", false, "model.ShowList", "malformed JSON"},
        FailureCase{"TrailingWord", nullptr, R"({"shows":[]}x)", false, "model.ShowList", "malformed JSON"},
        FailureCase{"TrailingComma", nullptr, "{},", false, "model.ShowList", "malformed JSON"},
        FailureCase{"CommaInObject", nullptr, R"({"shows":[],})", false, "model.ShowList", "line 1, column"},
        FailureCase{"Unclosed", nullptr, R"({"shows":[)", false, "model.ShowList", "malformed JSON"},
        FailureCase{"Comment", nullptr, "// note\n{}", false, "model.ShowList", "malformed JSON"},
        FailureCase{"Empty", nullptr, "", false, "model.ShowList", "malformed JSON"},
        FailureCase{"NaN", nullptr, R"({"week":NaN})", false, "model.HistoryItem", "malformed JSON"},
        FailureCase{"InvalidUtf8", nullptr, "{\"shows\":[{\"title\":\"\xff\xfe\"}]}", false, "model.ShowList", "malformed JSON"},
        FailureCase{"InvalidUtf8InSkippedKey", nullptr, "{\"x\xc3\":1}", false, "model.ShowList", "malformed JSON"},
        FailureCase{"OverlongUtf8", nullptr, "{\"shows\":[{\"title\":\"\xc0\xaf\"}]}", false, "model.ShowList", "malformed JSON"},
        FailureCase{"LoneSurrogate", nullptr, R"({"shows":[{"title":"\ud800"}]})", false, "model.ShowList", "malformed JSON"},
        FailureCase{"RootArray", nullptr, "[]", false, "model.ShowList", "expected an object"},
        FailureCase{"RootNull", nullptr, "null", false, "model.ShowDetail", "expected an object"},
        FailureCase{"RootText", nullptr, R"("x")", false, "model.ShowDetail", "expected an object"},
        FailureCase{"DeepArraysUnderUnknownKey", nullptr, "{\"x\":" + kDeepArrays + "}", false, "model.ShowDetail", "nesting deeper"},
        FailureCase{"DeepArraysUnderUnknownKeyStrict", nullptr, "{\"x\":" + kDeepArrays + "}", true, "model.ShowDetail",
                    "unknown key"},
        FailureCase{"DeepUnclosedArrays", nullptr, "{\"x\":" + std::string(100000, '[') , false, "model.ShowDetail", "nesting deeper"},
        FailureCase{"DeepObjectsUnderUnknownKey", nullptr, "{\"x\":" + deepObjects(100000) + "}", false, "model.ShowDetail",
                    "nesting deeper"},
        FailureCase{"DeepArraysAsRoot", nullptr, kDeepArrays, false, "model.ShowList", "expected an object"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- every character of the whole input, every skipped value, under both readers ----

struct Outcome {
    std::optional<HistoryItem> record;  // what the document decodes to, or
    const char* failure = nullptr;      // a part of the failure's message
};
// Exactly one of the two members is set: a decodes outcome carries the record, a fails outcome
// only the expected message part.
Outcome decodes(HistoryItem r) { return Outcome{std::move(r), nullptr}; }
Outcome fails(const char* detail) { return Outcome{std::nullopt, detail}; }

struct WholeInputCase {
    const char* label;
    std::string json;
    Outcome lenient;  // the catalogue client's reader
    Outcome strict;   // the screen arguments' reader
};

// A history entry with only notes; week stays absent.
HistoryItem notes(std::initializer_list<QString> texts) { return HistoryItem{.notes = QList<QString>(texts)}; }

// Whether raw or escaped, the mark inside a string is kept as the character U+FEFF and not
// stripped.
const std::string kBom = "\xEF\xBB\xBF";
// A 9 followed by 399 zeros: a 400-digit integer, far beyond what 64 bits can hold.
const std::string k400Digits = "9" + std::string(399, '0');

// Combine with Bool runs every case under both readers, and each half states its own expected
// outcome.
class WholeInput : public ::testing::TestWithParam<std::tuple<WholeInputCase, bool>> {};

TEST_P(WholeInput, DecodesOrFailsAsAWhole) {
    const auto& [c, strict] = GetParam();
    const Json& json = strict ? kStrict : kCatalogue;
    const Outcome& expected = strict ? c.strict : c.lenient;
    if (expected.record) {
        HistoryItem got;
        ASSERT_NO_THROW(got = json.decodeFromString<HistoryItem>(c.json)) << c.json;
        EXPECT_EQ(got, *expected.record);
        // Equal records must also agree on hash and text form, so the decode cannot produce a
        // record that differs only in how it is stored.
        EXPECT_EQ(got.hashCode(), expected.record->hashCode());
        EXPECT_EQ(got.toString(), expected.record->toString());
        // Written and read back, through bytes and through a QString.
        const std::string written = Json{}.encodeToString(got);
        EXPECT_EQ(written, Json{}.encodeToString(*expected.record));
        // The written text is read back with the same reader, so the case's reader must accept
        // what the writer produces.
        EXPECT_EQ(json.decodeFromString<HistoryItem>(written), got) << written;
        EXPECT_EQ(json.decodeFromQString<HistoryItem>(Json{}.encodeToQString(got)), got);
        return;
    }
    try {
        const HistoryItem got = json.decodeFromString<HistoryItem>(c.json);
        ADD_FAILURE() << "decoded to " << got.toString().toStdString();
    } catch (const SerializationException& e) {
        // A failing case must throw SerializationException with the expected part in its message.
        // Another exception type escapes and fails the test.
        EXPECT_NE(std::string(e.what()).find(expected.failure), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, WholeInput,
    ::testing::Combine(
        ::testing::Values(
            WholeInputCase{"LeadingByteOrderMarkRaw", "{\"notes\":[\"" + kBom + "a\"]}",
                           decodes(notes({u"\uFEFFa"_s})), decodes(notes({u"\uFEFFa"_s}))},
            WholeInputCase{"LeadingByteOrderMarkEscaped", R"({"notes":["\ufeffa"]})",
                           decodes(notes({u"\uFEFFa"_s})), decodes(notes({u"\uFEFFa"_s}))},
            WholeInputCase{"ByteOrderMarkTwice", "{\"notes\":[\"" + kBom + "\\uFEFF\"]}",
                           decodes(notes({u"\uFEFF\uFEFF"_s})), decodes(notes({u"\uFEFF\uFEFF"_s}))},
            WholeInputCase{"EscapedNulIsACharacter", R"({"notes":["a\u0000"]})",
                           decodes(notes({QString(u"a\0"_s)})), decodes(notes({QString(u"a\0"_s)}))},
            WholeInputCase{"NulAndGarbageAfterDocument", std::string("{}\0garbage", 10), fails("NUL"), fails("NUL")},
            WholeInputCase{"NulThenSecondDocument", std::string("{\"week\":1}\0{\"week\":2}", 21), fails("NUL"),
                           fails("NUL")},
            WholeInputCase{"NulInsideDocument", std::string("{\"week\":1\0}", 11), fails("NUL"), fails("NUL")},
            WholeInputCase{"OverflowingNumbersUnderUnknownKey",
                           R"({"x":1e309,"week":2,"y":[-1E+400,0.)" + std::string(500, '1') + R"(e-99999],"z":{"a":-)" +
                               k400Digits + "}}",
                           decodes(HistoryItem{.week = 2}), fails("unknown key \"x\"")},
            WholeInputCase{"FieldsAfterOverflowingNumberKeepTheirChecks", R"({"x":1e309,"week":"2"})",
                           fails("integer literal"), fails("unknown key \"x\"")},
            WholeInputCase{"OverflowingNumbersInTextsStayTexts",
                           R"({"notes":["1e309","\"-1e999"],"x":1e309})",
                           decodes(notes({u"1e309"_s, u"\"-1e999"_s})), fails("unknown key \"x\"")},
            WholeInputCase{"OverflowingFloatInNumberField", R"({"week":1e309})", fails("integer literal"),
                           fails("integer literal")},
            WholeInputCase{"HugeIntegerInNumberField", R"({"week":-)" + k400Digits + "}", fails("32-bit"),
                           fails("32-bit")}),
        ::testing::Bool()),
    [](const auto& info) {
        // The suffix tells the two halves of each case apart in the test names.
        return std::string(std::get<0>(info.param).label) + (std::get<1>(info.param) ? "_Strict" : "_Lenient");
    });

// ---- cancellation ----

std::string manyShows(int n) {
    // manyShows(2) gives {"shows":[{"title":"show 0","x":[1,2]},{"title":"show 1","x":[1,2]}]}.
    // The undeclared "x" makes every show also skip a value.
    std::string s = R"({"shows":[)";
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::string(R"({"title":"show )") + std::to_string(i) + R"(","x":[1,2]})";
    return s + "]}";
}

TEST(DecodeCancellation, StopsAtTheFirstStopAnswerAmongManyValues) {
    const std::string document = manyShows(20000);
    int asked = 0;
    // The callback is asked whether to stop. The comma expression counts the call and answers
    // false, so the decode runs to the end.
    const auto decodedSize = kCatalogue.decodeFromString<ShowList>(document, [&] { return ++asked, false; }).shows->size();
    EXPECT_EQ(decodedSize, 20000);
    // More than 100 questions over 20000 shows shows that the callback is polled all through the
    // document.
    EXPECT_GT(asked, 100);  // asked throughout the document, not only at its start

    int askedUntilStop = 0;
    // The callback answers true on its third call, and the decode ends with CancellationException
    // rather than a result.
    EXPECT_THROW(kCatalogue.decodeFromString<ShowList>(document, [&] { return ++askedUntilStop == 3; }),
                 platform::runtime::CancellationException);
    // The count is exactly 3, so the decode asks nothing more after the first true answer.
    EXPECT_EQ(askedUntilStop, 3);  // not one value read after the stop
}

TEST(DecodeCancellation, CancelledJobOfTheRunningTaskEndsTheDecode) {
    // Malformed at its very end: reaching the end would fail with a decoding error instead.
    const std::string document = manyShows(20000) + ",";
    // The job must be started before it can become current; the guard makes it the job the decode
    // sees, as no stop callback is passed.
    platform::runtime::Job job;
    ASSERT_TRUE(job.tryStart());
    const platform::runtime::CurrentJobGuard guard(&job);
    // While the job is live the decode reaches the trailing comma and fails as malformed.
    EXPECT_THROW(kCatalogue.decodeFromString<ShowList>(document), SerializationException);
    job.cancel();
    // After cancel, the same document ends with CancellationException instead, so the job is
    // checked before the end is reached.
    EXPECT_THROW(kCatalogue.decodeFromString<ShowList>(document), platform::runtime::CancellationException);
    // The job is marked completed while the guard still holds it; the guard is destroyed first,
    // then the job.
    job.markCompleted();
}

// ---- writing ----

struct EncodeCase {
    const char* label;
    std::string written;
    std::string expected;
};

class Encoding : public ::testing::TestWithParam<EncodeCase> {};

// Both strings were produced when the cases were built; this only compares them.
TEST_P(Encoding, WritesCompactJson) { EXPECT_EQ(GetParam().written, GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Records, Encoding,
    ::testing::Values(
        EncodeCase{"OnlyChannelName", Json{}.encodeToString(ReviewerItem{.channelName = u"abc"_s}), R"({"channel_name":"abc"})"},
        EncodeCase{"AllEmpty", Json{}.encodeToString(ParticipantItem{}), "{}"},
        EncodeCase{"EmptyVotingOption", Json{}.encodeToString(VotingOption{}), "{}"},
        EncodeCase{"UrlLeftOut", Json{}.encodeToString(OfficialVoteItem{.name = u"abc"_s}), R"({"name":"abc"})"},
        EncodeCase{"DialWritten", Json{}.encodeToString(OfficialVoteItem{.name = u"abc"_s, .type = LinkType::DIAL}),
                   R"({"name":"abc","type":"DIAL"})"},
        EncodeCase{"DeclarationOrder",
                   Json{}.encodeToString(kCatalogue.decodeFromString<ShowItem>(R"({"title":"t","id":"i","end_date":"e"})")),
                   R"({"end_date":"e","id":"i","title":"t"})"},
        EncodeCase{"EmptyListWritten", Json{}.encodeToString(VotingOption{.officialVote = QList<OfficialVoteItem>{}}),
                   R"({"official_vote":[]})"},
        EncodeCase{"FlagsAndNumbers",
                   Json{}.encodeToString(ParticipantItem{.isNominated = false, .isCaptain = true,
                                                         .history = list<HistoryItem>({HistoryItem{.week = -7}})}),
                   R"({"isNominated":false,"isCaptain":true,"history":[{"week":-7}]})"},
        EncodeCase{"Escaping", Json{}.encodeToString(HistoryItem{.notes = list<QString>({u"a\"b\\c\nd\u0001\u001fé😀/"_s})}),
                   "{\"notes\":[\"a\\\"b\\\\c\\nd\\u0001\\u001f\xc3\xa9\xf0\x9f\x98\x80/\"]}"},
        EncodeCase{"EmptyTextIsWritten", Json{}.encodeToString(ShowItem{.host = u""_s}), R"({"host":""})"},
        EncodeCase{"Nested", Json{}.encodeToString(ShowDetail{.votingOption = VotingOption{}}), R"({"voting_options":{}})"},
        EncodeCase{"EncodeDefaults", Json{.encodeDefaults = true}.encodeToString(OfficialVoteItem{}),
                   R"({"name":null,"link":null,"type":"URL"})"},
        EncodeCase{"Pretty",
                   Json{.prettyPrint = true}.encodeToString(HistoryItem{.week = 1, .notes = list<QString>({u"a"_s})}),
                   "{\n    \"week\": 1,\n    \"notes\": [\n        \"a\"\n    ]\n}"},
        EncodeCase{"QStringForm", Json{}.encodeToQString(ReviewerItem{.channelName = u"é"_s}).toStdString(),
                   "{\"channel_name\":\"\xc3\xa9\"}"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- round trips through the writer and the rejecting reader ----

template <class T>
class RoundTrip : public ::testing::Test {};

// Only declared here: each record type below brings its own specialization, and a type without one
// would fail to link.
template <class T>
QList<T> samples();
template <> QList<ShowItem> samples() {
    // Positional fields follow declaration order (endDate, host, logo, moreInfo, id, title,
    // startDate), the same order the text form prints.
    return {ShowItem{}, ShowItem{u"2023-12-01"_s, u"Host"_s, u"http://l"_s, u"http://m"_s, u"7"_s, u"Title"_s, u"2023-09-01"_s},
            ShowItem{.host = u""_s}};
}
template <> QList<ReviewerItem> samples() {
    // Positional fields are channelName, image, url and description; the description holds a tab
    // and a NUL character.
    return {ReviewerItem{}, ReviewerItem{u"abc"_s, u"http://i"_s, u"http://u"_s, u"d\te\u0000f"_s}};
}
template <> QList<ShowList> samples() {
    return {ShowList{}, ShowList{QList<ShowItem>{}, QList<ReviewerItem>{}},
            ShowList{samples<ShowItem>(), samples<ReviewerItem>()}};
}
// The lists of the full records are reused, so the all-default vote and both int32 extremes go
// through every round trip.
template <> QList<OfficialVoteItem> samples() { return fullVoting().officialVote.value(); }
template <> QList<UnofficialVotingItem> samples() {
    return {UnofficialVotingItem{}, UnofficialVotingItem{u"n"_s, u"l"_s}};
}
template <> QList<VotingOption> samples() {
    return {VotingOption{}, fullVoting(), VotingOption{QList<OfficialVoteItem>{}, QList<UnofficialVotingItem>{}}};
}
template <> QList<HistoryItem> samples() { return fullParticipant().history.value(); }
template <> QList<ParticipantItem> samples() {
    return {ParticipantItem{}, fullParticipant(), ParticipantItem{.isNominated = false, .history = QList<HistoryItem>{}}};
}
template <> QList<ShowDetail> samples() {
    return {ShowDetail{}, ShowDetail{fullVoting(), samples<ParticipantItem>()},
            ShowDetail{VotingOption{}, QList<ParticipantItem>{}}};
}

using AllRecords = ::testing::Types<ShowItem, ReviewerItem, ShowList, OfficialVoteItem, UnofficialVotingItem,
                                    VotingOption, HistoryItem, ParticipantItem, ShowDetail>;
// Instantiates the round-trip test once for each record type in AllRecords.
TYPED_TEST_SUITE(RoundTrip, AllRecords);

TYPED_TEST(RoundTrip, WriterThenRejectingReaderGivesAnEqualRecord) {
    for (const TypeParam& r : samples<TypeParam>()) {
        const std::string text = Json{}.encodeToString(r);
        // Reading back with kStrict also proves that the writer emits only keys the record
        // declares.
        EXPECT_EQ(kStrict.decodeFromString<TypeParam>(text), r) << text;
        EXPECT_EQ(kStrict.decodeFromQString<TypeParam>(Json{}.encodeToQString(r)), r);
        // This writer emits explicit nulls and "type":"URL", and the strict reader must turn them
        // back into the same record, so an explicit null must read the same as a missing key.
        EXPECT_EQ(kStrict.decodeFromString<TypeParam>(Json{.prettyPrint = true, .encodeDefaults = true}.encodeToString(r)), r);
        // The QML conversion must round-trip too, using the map's record entry.
        EXPECT_EQ(fromVariant<TypeParam>(toVariant(r)), r);
    }
}

// ---- text form, hash, equality ----

struct FormCase {
    const char* label;
    QString text;
    int32_t hash;
    QString expectedText;
    int32_t expectedHash;
};

class Forms : public ::testing::TestWithParam<FormCase> {};

TEST_P(Forms, TextAndHash) {
    EXPECT_EQ(GetParam().text, GetParam().expectedText);
    EXPECT_EQ(GetParam().hash, GetParam().expectedHash);
}

template <class T>
FormCase form(const char* label, const T& r, const QString& text, int32_t hash) {
    // Text and hash are computed when the cases are built; the test only compares them with the
    // literals.
    return FormCase{label, r.toString(), r.hashCode(), text, hash};
}

// A hash folds fields in declaration order as h = 31*h + fieldHash. Null, false and URL count 0,
// while true and DIAL count 1. A text hashes as s[0]*31^(n-1)+...+s[n-1], and a list starts from
// 1. For example, "abc" gives 96354, and DialVote is 96354*31*31 + 0*31 + 1 = 92596195. For
// Reviewer, 96354*31^3 = 2870482014, which wraps past int32 to -1424485282. EmptyLists gives 1*31
// + 1 = 32.
INSTANTIATE_TEST_SUITE_P(
    Records, Forms,
    ::testing::Values(
        form("EmptyIndex", ShowList{}, u"ShowList(shows=null, reviewers=null)"_s, 0),
        form("EmptyLists", ShowList{QList<ShowItem>{}, QList<ReviewerItem>{}}, u"ShowList(shows=[], reviewers=[])"_s, 32),
        form("Reviewer", ReviewerItem{.channelName = u"abc"_s},
             u"ReviewerItem(channelName=abc, image=null, url=null, description=null)"_s, -1424485282),
        form("Show", ShowItem{.host = u"H"_s, .title = u"T"_s},
             u"ShowItem(endDate=null, host=H, logo=null, moreInfo=null, id=null, title=T, startDate=null)"_s,
             72 * 31 * 31 * 31 * 31 * 31 + 84 * 31),
        form("DefaultVote", OfficialVoteItem{}, u"OfficialVoteItem(name=null, link=null, type=URL)"_s, 0),
        form("DialVote", OfficialVoteItem{.name = u"abc"_s, .type = LinkType::DIAL},
             u"OfficialVoteItem(name=abc, link=null, type=DIAL)"_s, 92596195),
        form("WeekOnly", HistoryItem{.week = 1}, u"HistoryItem(week=1, notes=null)"_s, 31),
        form("NotesOnly", HistoryItem{.notes = list<QString>({u"abc"_s})}, u"HistoryItem(week=null, notes=[abc])"_s, 96385),
        form("NegativeWeek", HistoryItem{.week = -3, .notes = list<QString>({u"a"_s, u""_s})},
             u"HistoryItem(week=-3, notes=[a, ])"_s, -3 * 31 + ((31 + 97) * 31 + 0)),
        form("EmptyParticipant", ParticipantItem{},
             u"ParticipantItem(image=null, eliminatedDate=null, name=null, id=null, isNominated=null, isCaptain=null, "
             "fullImage=null, dialNumber=null, history=null)"_s,
             0),
        form("Flags", ParticipantItem{.isNominated = true, .isCaptain = false},
             u"ParticipantItem(image=null, eliminatedDate=null, name=null, id=null, isNominated=true, isCaptain=false, "
             "fullImage=null, dialNumber=null, history=null)"_s,
             31 * 31 * 31 * 31),
        form("Detail", ShowDetail{.votingOption = VotingOption{.unofficialVoting = QList<UnofficialVotingItem>{}}},
             u"ShowDetail(votingOption=VotingOption(officialVote=null, unofficialVoting=[]), participants=null)"_s,
             31 * 1),
        form("Unofficial", UnofficialVotingItem{.name = u"a"_s, .link = u"b"_s},
             u"UnofficialVotingItem(name=a, link=b)"_s, 97 * 31 + 98),
        form("LongTextWraps", ReviewerItem{.description = u"The quick brown fox jumps over the lazy dog"_s},
             u"ReviewerItem(channelName=null, image=null, url=null, description=The quick brown fox jumps over the lazy dog"
             ")"_s,
             -609428141)),
    [](const auto& info) { return std::string(info.param.label); });

TEST(RecordEquality, ByValueFieldByField) {
    const ShowList a{.shows = list<ShowItem>({ShowItem{.title = u"t"_s}})};
    const ShowList b{.shows = list<ShowItem>({ShowItem{.title = u"t"_s}})};
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hashCode(), b.hashCode());

    // The copy starts out equal to b; only its shows list is then replaced.
    ShowList changed = b;  // a copy with one show's host replaced
    // EMPTY is a non-null empty text, so this host differs from the absent host in a.
    changed.shows = list<ShowItem>({ShowItem{.host = IConstant::EMPTY, .title = u"t"_s}});
    EXPECT_NE(a, changed);
    // Changing the copy left both originals as they were.
    EXPECT_EQ(b, a);  // the original is untouched

    // A null list and an empty list are different records.
    EXPECT_NE(ShowList{}, (ShowList{QList<ShowItem>{}, QList<ReviewerItem>{}}));
    EXPECT_NE(ParticipantItem{.isNominated = false}, ParticipantItem{});
    // false and an absent flag both hash to 0, so these unequal records share a hash.
    EXPECT_EQ(ParticipantItem{.isNominated = false}.hashCode(), ParticipantItem{}.hashCode());
    EXPECT_NE(HistoryItem{.notes = QList<QString>{}}, HistoryItem{});
}

TEST(RecordConstants, LinkTypesAndEmpty) {
    const QList<LinkType> order{LinkType::URL, LinkType::DIAL};
    // values() and entries() both give the types in declaration order.
    EXPECT_EQ(LinkTypes::values(), order);
    EXPECT_EQ(LinkTypes::entries(), order);
    EXPECT_EQ(LinkTypes::name(LinkType::DIAL), u"DIAL"_s);
    EXPECT_TRUE(IConstant::EMPTY.isEmpty());
    // EMPTY is empty but not null, which is what lets it count as set in the records.
    EXPECT_FALSE(IConstant::EMPTY.isNull());
}

// ---- the QML view ----

TEST(QmlView, FieldsByNameWithTheRecordAlongside) {
    const ParticipantItem p = fullParticipant();
    // toVariant gives a QVariantMap keyed by the C++ field names, and nested records and lists
    // become nested maps and lists.
    const QVariantMap m = toVariant(ParticipantItem{.name = u"n"_s, .isNominated = true,
                                                    .history = list<HistoryItem>({HistoryItem{.week = 2, .notes = list<QString>({u"x"_s})}})})
                              .toMap();
    EXPECT_EQ(m.value(u"name"_s).toString(), u"n"_s);
    EXPECT_EQ(m.value(u"isNominated"_s).metaType(), QMetaType::fromType<bool>());
    EXPECT_TRUE(m.value(u"isNominated"_s).toBool());
    // An absent field holds a nullptr_t variant rather than an invalid one, so QML reads it as
    // null.
    EXPECT_EQ(m.value(u"eliminatedDate"_s).metaType(), QMetaType::fromType<std::nullptr_t>());
    EXPECT_EQ(m.value(u"isCaptain"_s).metaType(), QMetaType::fromType<std::nullptr_t>());
    const QVariantList history = m.value(u"history"_s).toList();
    ASSERT_EQ(history.size(), 1);
    const QVariantMap week = history.first().toMap();
    EXPECT_EQ(week.value(u"week"_s).metaType(), QMetaType::fromType<int>());
    EXPECT_EQ(week.value(u"week"_s).toInt(), 2);
    EXPECT_EQ(week.value(u"notes"_s).toList(), QVariantList{u"x"_s});
    // Every map, nested ones included, also carries its C++ record under "record".
    EXPECT_EQ(week.value(u"record"_s).value<HistoryItem>(), (HistoryItem{.week = 2, .notes = list<QString>({u"x"_s})}));

    const QVariantMap vote = toVariant(OfficialVoteItem{.type = LinkType::DIAL}).toMap();
    // The link type appears in QML as its name, not as a number.
    EXPECT_EQ(vote.value(u"type"_s).toString(), u"DIAL"_s);

    // Back to C++: from the map's record, from the fields alone, from the record itself.
    EXPECT_EQ(fromVariant<ParticipantItem>(toVariant(p)), p);
    // Without the "record" entry, fromVariant rebuilds the record from the field values alone and
    // still gets an equal result.
    QVariantMap fieldsOnly = toVariant(p).toMap();
    fieldsOnly.remove(u"record"_s);
    EXPECT_EQ(fromVariant<ParticipantItem>(fieldsOnly), p);
    EXPECT_EQ(fromVariant<ParticipantItem>(QVariant::fromValue(p)), p);
    // A null variant gives the default record instead of a failure.
    EXPECT_EQ(fromVariant<VotingOption>(QVariant::fromValue(nullptr)), VotingOption{});
}

}  // namespace
