// The participant screen's arguments, its official list and the taps of its vote rows.
#include <gtest/gtest.h>


#include <memory>
#include <optional>
#include <string>

#include "tests/support/BareScreen.h"
#include "tests/support/RecordingOpener.h"
#include "shared/di/NetworkModule.h"
#include "shared/di/ViewModelModule.h"
#include "shared/model/Json.h"
#include "shared/model/Records.h"
#include "shared/ui/detail/ShowDetailScreen.h"
#include "shared/ui/native/LinkLauncher.h"
#include "shared/ui/participant/ParticipantDetailScreen.h"
#include "platform/inject/Container.h"
#include "platform/navigator/Navigator.h"
#include "tests/support/TestNames.h"

using model::LinkType;
using model::OfficialVoteItem;
using model::ParticipantItem;
using model::UnofficialVotingItem;
using model::VotingOption;
using namespace ui::participant;

namespace {

// Builds a QString from UTF-8 source text; every literal in this file goes through it, including
// the non-ASCII participant name below.
QString q(const char* s) { return QString::fromUtf8(s); }

// Sets every participant field, with a quoted nickname and non-ASCII text in the name and a
// negative week. The notes are non-empty in one entry, empty in another and absent in a third, so
// the argument round trip below must keep an empty list apart from an absent one.
ParticipantItem everyField() {
    return ParticipantItem{
        .image = q("http://127.0.0.1:8765/p/asha.png"),
        .eliminatedDate = q("12 Oct 2023"),
        .name = q("Asha \"Ash\" Varma \u0906\u0936\u093e"),
        .id = q("c-07"),
        .isNominated = true,
        .isCaptain = false,
        .fullImage = q("http://127.0.0.1:8765/p/asha-full.webp"),
        .dialNumber = q("98765 43210"),
        .history = QList<model::HistoryItem>{
            {.week = 1, .notes = QList<QString>{q("Entered the house"), q("Captain")}},
            {.week = -2, .notes = QList<QString>{}},
            {.week = 3, .notes = std::nullopt},
        },
    };
}

// Covers a URL vote, a DIAL vote, an official vote with neither name nor link, and an unofficial
// vote whose link is absent.
VotingOption everyVote() {
    return VotingOption{
        .officialVote = QList<OfficialVoteItem>{
            {.name = q("Vote online"), .link = q("https://vote.example.invalid/a"), .type = LinkType::URL},
            {.name = q("Call"), .link = q("1800 123"), .type = LinkType::DIAL},
            {.name = std::nullopt, .link = std::nullopt, .type = LinkType::URL},
        },
        .unofficialVoting = QList<UnofficialVotingItem>{
            {.name = q("Fan poll"), .link = q("https://poll.example.invalid/")},
            {.name = q("No link"), .link = std::nullopt},
        },
    };
}

// The entry officialVotes appends for a given number. For "123" it is named "Missed Call to
// +91123", links to "+91123" and has type DIAL.
OfficialVoteItem missedCall(const char* number) {
    return {.name = q("Missed Call to +91") + q(number), .link = q("+91") + q(number), .type = LinkType::DIAL};
}

}  // namespace

// ---- officialVotes -------------------------------------------------------------------

struct OfficialCase {
    // The show's own official votes, in the order the show lists them.
    const char* label;
    QList<OfficialVoteItem> show;
    // The participant's number exactly as read; it may be absent or empty.
    std::optional<QString> dialNumber;
    QList<OfficialVoteItem> expected;
};

// Lets gtest print a case by its label instead of dumping the struct's bytes in failure messages.
void PrintTo(const OfficialCase& c, std::ostream* os) { *os << c.label; }

class OfficialVotes : public ::testing::TestWithParam<OfficialCase> {};

TEST_P(OfficialVotes, AppendsTheMissedCallEntryAfterTheShowsVotes) {
    const OfficialCase& c = GetParam();
    // The show's votes must come back in their order, with exactly one missed-call entry after
    // them.
    EXPECT_EQ(officialVotes(c.show, c.dialNumber), c.expected) << c.label;
}

const OfficialVoteItem kWeb{.name = q("Web"), .link = q("https://vote.example.invalid/"), .type = LinkType::URL};
const OfficialVoteItem kSms{.name = q("SMS"), .link = q("5757"), .type = LinkType::DIAL};
// The missed-call entry when there is no usable number: the bare prefix as its name and no link.
// The absent-number and empty-number cases both expect it.
const OfficialVoteItem kNoNumber{.name = q("Missed Call to +91"), .link = std::nullopt, .type = LinkType::DIAL};

// testName turns each label into a valid gtest parameter name, so the cases appear under their
// labels.
INSTANTIATE_TEST_SUITE_P(
    Participant, OfficialVotes,
    ::testing::Values(
        OfficialCase{"two votes and a number", {kWeb, kSms}, q("9876543210"), {kWeb, kSms, missedCall("9876543210")}},
        OfficialCase{"empty list", {}, q("9876543210"), {missedCall("9876543210")}},
        // The number is passed on exactly as the file gives it.
        OfficialCase{"number kept unchanged", {}, q(" 98-76 "), {missedCall(" 98-76 ")}},
        // Nothing to call: the entry stays, without a link that would dial "+91" alone.
        OfficialCase{"absent number", {kWeb, kSms}, std::nullopt, {kWeb, kSms, kNoNumber}},
        OfficialCase{"empty number", {kWeb}, q(""), {kWeb, kNoNumber}},
        OfficialCase{"empty list, absent number", {}, std::nullopt, {kNoNumber}}),
    [](const auto& info) { return testName(info.param.label); });

// ---- taps ---------------------------------------------------------------------------

// What a tap hands to the opener, through the model's link launcher. The launcher opens on
// its own thread, in order: once a marker address that follows the tap is open, so is the tap's.
template <class Item, class Tap>
QStringList openedBy(const Item& item, Tap tap) {
    // Each call gets its own recording opener and launcher, so addresses from one case cannot leak
    // into another.
    auto opener = std::make_shared<testing_support::RecordingOpener>();
    // The first argument is left null; a tap goes only through the link launcher, so nothing else
    // in the model is reached.
    const ParticipantDetailViewModel viewModel{nullptr, std::make_shared<ui::native::LinkLauncher>(opener)};
    tap(item, viewModel);
    const QString marker = QStringLiteral("https://marker.invalid/");
    // Waiting on the marker keeps the wait bounded even when the tap opens nothing at all, in
    // which case the tap has no address of its own to wait for.
    viewModel.linkLauncher->openLink(marker);
    EXPECT_TRUE(opener->waitUntilOpened(marker));
    QStringList opened = opener->opened();
    // With the marker removed, only what the tap handed over remains; an empty list means the tap
    // opened nothing.
    opened.removeAll(marker);
    return opened;
}

TEST(VoteTaps, OfficialVotesOpenOrDialByType) {
    struct Case {
        const char* label;
        OfficialVoteItem item;
        QStringList opened;
    };
    // A URL link is passed as it stands, a DIAL link gains a "tel:" prefix, and an absent link
    // opens nothing for either type. The missed-call case takes the last entry officialVotes
    // builds for "9876543210": its link "+919876543210" is dialled as "tel:+919876543210".
    const Case cases[] = {
        {"URL opens its link", kWeb, {q("https://vote.example.invalid/")}},
        {"DIAL dials its link", kSms, {q("tel:5757")}},
        {"missed call dials +91", officialVotes({}, q("9876543210")).last(), {q("tel:+919876543210")}},
        {"absent link, URL", {.name = q("x"), .link = std::nullopt, .type = LinkType::URL}, {}},
        {"absent link, DIAL", {.name = q("x"), .link = std::nullopt, .type = LinkType::DIAL}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(openedBy(c.item, openOfficialVote), c.opened) << c.label;
}

TEST(VoteTaps, UnofficialVotesAlwaysOpenAsWebAddresses) {
    struct Case {
        const char* label;
        UnofficialVotingItem item;
        QStringList opened;
    };
    // The number-like link is expected to open nothing, and in particular no "tel:5757" is
    // produced, unlike the same link on a DIAL official vote.
    const Case cases[] = {
        {"web address", {.name = q("Poll"), .link = q("https://poll.example.invalid/")}, {q("https://poll.example.invalid/")}},
        // A number on an unofficial entry is not dialled: it is handed over as an address.
        {"number-like link", {.name = q("Poll"), .link = q("5757")}, {}},
        {"absent link", {.name = q("Poll"), .link = std::nullopt}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(openedBy(c.item, openUnofficialVote), c.opened) << c.label;
}

// ---- screen arguments -----------------------------------------------------------------

TEST(ScreenArgumentsTest, WhatTheShowScreenWritesDecodesIntoEqualRecords) {
    const ParticipantItem participant = everyField();
    const VotingOption votingOption = everyVote();
    // The two texts exactly as the show's screen writes them on a tap.
    const ui::detail::ScreenArguments written = ui::detail::screenArguments(participant, votingOption);
    const ScreenArguments decoded = decodeScreenArguments(written.query, written.strVotingOption);
    // Equality here also checks that the empty notes, the absent notes and the negative week from
    // everyField survive the trip through text.
    EXPECT_EQ(decoded.participant, participant);
    EXPECT_EQ(decoded.votingOption, votingOption);
}

TEST(ScreenArgumentsTest, AShowWithoutVotingOptionsGivesEmptyLists) {
    // Only the two keys given are set; every other participant field stays absent. The "{}" voting
    // text is not a failure: it yields a default VotingOption.
    const ScreenArguments decoded = decodeScreenArguments(q(R"({"name":"A","isNominated":true})"), q("{}"));
    EXPECT_EQ(decoded.participant, (ParticipantItem{.name = q("A"), .isNominated = true}));
    EXPECT_EQ(decoded.votingOption, VotingOption{});
}

TEST(ScreenArgumentsTest, UndecodableArgumentsLeaveTheRecordsEmpty) {
    const QString goodParticipant = q(R"({"name":"A"})");
    const QString goodVotes = q(R"({"official_vote":[{"name":"W","link":"https://w.invalid/"}]})");
    // What goodParticipant decodes to, used where only the voting text is bad.
    const ParticipantItem decodedParticipant{.name = q("A")};
    struct Case {
        const char* label;
        QString query;
        QString votes;
        ScreenArguments expected;
    };
    // The two texts are read separately. A bad participant text empties the whole result, while a
    // bad voting text keeps the decoded participant and empties only the votes. This reader
    // rejects undeclared keys such as "is_nominated" and "extra", trailing content, an array root,
    // a null or lower-case type, and null list elements. The 200000 open brackets must end in a
    // decoding failure, not in a crash.
    const Case cases[] = {
        {"contestant not JSON", q("not json"), goodVotes, {}},
        {"contestant empty text", q(""), goodVotes, {}},
        {"contestant undeclared key", q(R"({"name":"A","is_nominated":true})"), goodVotes, {}},
        {"contestant wrong type", q(R"({"name":5})"), goodVotes, {}},
        {"contestant trailing content", q(R"({"name":"A"} {})"), goodVotes, {}},
        {"contestant array", q("[]"), goodVotes, {}},
        {"contestant deeply nested", q(R"({"history":)") + q("[").repeated(200000), goodVotes, {}},
        {"votes not JSON", goodParticipant, q("{"), {decodedParticipant, {}}},
        {"votes undeclared key", goodParticipant, q(R"({"official_vote":[],"extra":1})"), {decodedParticipant, {}}},
        {"votes type null", goodParticipant, q(R"({"official_vote":[{"type":null}]})"), {decodedParticipant, {}}},
        {"votes lower-case type", goodParticipant, q(R"({"official_vote":[{"type":"dial"}]})"), {decodedParticipant, {}}},
        {"votes null element", goodParticipant, q(R"({"unofficial_voting":[null]})"), {decodedParticipant, {}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeScreenArguments(c.query, c.votes), c.expected) << c.label;
    }
}

// ---- wiring ---------------------------------------------------------------------------

TEST(ParticipantWiring, EachLookupMakesANewModelOverTheSharedLinkLauncher) {
    // The container is built from the same three modules as the app, so this checks the real
    // bindings.
    platform::inject::Container container({di::httpClientModule(), di::repositoryModule(), di::viewModel()});
    const auto first = container.get<ParticipantDetailViewModel>();
    const auto second = container.get<ParticipantDetailViewModel>();
    // Two lookups give two different objects, so the model is bound as a factory, not as a single
    // instance.
    EXPECT_NE(first, second);
    // The launcher inside the model is the container's own instance, shared by every model the
    // container makes.
    EXPECT_EQ(first->linkLauncher, container.get<ui::native::LinkLauncher>());
    EXPECT_EQ(second->linkLauncher, first->linkLauncher);
}

// ---- the screen's states --------------------------------------------------------------

TEST(ParticipantScreenStates, DecodedOnceWhenTheModelIsMade) {
    // A test module whose model has neither repository nor launcher, which is enough for the
    // screen to decode its arguments.
    auto module = std::make_shared<platform::inject::Module>();
    module->factory<ParticipantDetailViewModel>([](platform::inject::Container&) {
        return std::make_shared<ParticipantDetailViewModel>(nullptr, nullptr);
    });
    platform::inject::Container container(platform::inject::ModuleList{module});
    // The navigator needs a root screen in place before the participant screen can be pushed on
    // top of it.
    platform::navigator::Navigator navigator(container, new testing_support::BareScreen(QStringLiteral("test.Root")));
    auto* screen = new ui::participant::ParticipantDetailScreen(
        QStringLiteral(R"({"name":"A","isNominated":true,"dial_number":"1"})"), QStringLiteral(R"({"official_vote":[]})"));
    navigator.push(screen);
    int changes = 0;
    // The change counter is connected after the push, so it counts only what model() causes.
    QObject::connect(screen, &ui::participant::ParticipantDetailScreen::statesChanged, [&] { ++changes; });
    // Before the model: the empty records.
    EXPECT_EQ(screen->states(), ScreenArguments{});
    EXPECT_TRUE(screen->participantState().value(QStringLiteral("name")).isNull());
    // The first call makes the model and decodes both argument texts, which emits statesChanged
    // once.
    ASSERT_NE(screen->model(), nullptr);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(screen->participantState().value(QStringLiteral("name")).toString(), "A");
    EXPECT_EQ(screen->votingOptionState().value(QStringLiteral("officialVote")).toList().size(), 0);
    // The show's official list is empty, so the only entry is the missed-call one, linked to "+91"
    // followed by the number "1".
    ASSERT_EQ(screen->officialVotesValue().size(), 1);  // the missed-call entry
    EXPECT_EQ(screen->officialVotesValue().first().toMap().value(QStringLiteral("link")).toString(), "+911");
    // A second call reuses the model; neither a second decode nor a second signal follows.
    screen->model();
    EXPECT_EQ(changes, 1);
}
