// Reads the input as every record type with both readers. Whenever a read succeeds, the
// record is written (compact, and indented with every default) and read back by the
// rejecting reader: the result must equal the record, with the same hash and text form,
// and write the same text again. Anything else aborts.
#include "shared/model/Json.h"
#include "shared/model/Records.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace model;

const Json kLenient{.ignoreUnknownKeys = true};
const Json kStrict{};
const Json kCompact{};
const Json kFull{.prettyPrint = true, .encodeDefaults = true};

[[noreturn]] void mismatch(const char* what, const std::string& text) {
    std::fprintf(stderr, "round trip broke (%s): %s\n", what, text.c_str());
    std::abort();
}

template <class T>
void readBack(const T& record, const Json& writer) {
    const std::string text = writer.encodeToString(record);
    T back;
    try {
        back = kStrict.decodeFromString<T>(text);
    } catch (const SerializationException& e) {
        mismatch(e.what(), text);
    }
    if (!(back == record)) mismatch("unequal record", text);
    if (back.hashCode() != record.hashCode()) mismatch("hash", text);
    if (back.toString() != record.toString()) mismatch("text form", text);
    if (writer.encodeToString(back) != text) mismatch("written again", text);
}

template <class T>
void check(std::string_view input) {
    for (const Json* reader : {&kLenient, &kStrict}) {
        T record;
        try {
            record = reader->decodeFromString<T>(input);
        } catch (const SerializationException&) {
            continue;
        }
        readBack(record, kCompact);
        readBack(record, kFull);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check<ShowList>(input);
    check<ShowItem>(input);
    check<ReviewerItem>(input);
    check<ShowDetail>(input);
    check<VotingOption>(input);
    check<OfficialVoteItem>(input);
    check<UnofficialVotingItem>(input);
    check<ParticipantItem>(input);
    check<HistoryItem>(input);
    return 0;
}
