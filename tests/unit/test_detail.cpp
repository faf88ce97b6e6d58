// The show detail screen's C++ side: sections, rows, the Evicted badge and the
// arguments handed to the contestant's screen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QStringList>

#include <functional>
#include <mutex>

#include "shared/model/Json.h"
#include "shared/model/Records.h"
#include "shared/network/QuRepository.h"
#include "shared/ui/detail/ShowDetailScreen.h"
#include "tests/support/TestNames.h"
#include "tests/support/Waits.h"

using model::HistoryItem;
using model::LinkType;
using model::OfficialVoteItem;
using model::ParticipantItem;
using model::ShowDetail;
using model::UnofficialVotingItem;
using model::VotingOption;
using ui::detail::ContestantListRow;

namespace {

// Builds a contestant with only a name and the three flags set. Each flag left at its default
// stays std::nullopt, so cases can tell an absent flag from an explicit false.
ParticipantItem named(const char* name, std::optional<bool> nominated = {}, std::optional<bool> captain = {},
                      std::optional<QString> eliminatedDate = {}) {
    ParticipantItem p;
    p.name = QString::fromUtf8(name);
    p.isNominated = nominated;
    p.isCaptain = captain;
    p.eliminatedDate = std::move(eliminatedDate);
    return p;
}

// The list as it reads: heading keys and contestant names, one per row.
QStringList reading(const QList<ContestantListRow>& rows) {
    QStringList out;
    for (const ContestantListRow& row : rows) {
        switch (row.kind) {
        case ContestantListRow::Kind::Heading: out << row.textKey; break;
        // Placeholder keys get a prefix, so a placeholder row can never read the same as a heading
        // with an equal key.
        case ContestantListRow::Kind::Placeholder: out << QStringLiteral("placeholder:") + row.textKey; break;
        case ContestantListRow::Kind::Contestant: out << row.participant.name.value_or(QStringLiteral("<none>")); break;
        }
    }
    return out;
}

// One row of the section table. what describes the case and also becomes its test name,
// participants is the contestant list in file order, and expected is the list as reading() renders
// it.
struct SplitCase {
    const char* what;
    QList<ParticipantItem> participants;
    QStringList expected;
};

}  // namespace

class SectionSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SectionSplit, ReadsInSectionOrder) {
    const SplitCase& c = GetParam();
    // Only participants is set and every other detail field stays absent, so the split depends on
    // the contestant flags alone.
    ShowDetail detail;
    detail.participants = c.participants;
    EXPECT_EQ(reading(ui::detail::contestantRows(detail)), c.expected) << c.what;
}

// The cases pin the section order captain, nominated, evicted, others, whatever the file order. A
// contestant appears under every flagged section it qualifies for and lands under the others only
// when none applies; a section with no contestants gets no heading. In the first case, A, B, C, D
// become captain B, nominated A, evicted D, others C.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionSplit,
    ::testing::Values(
        SplitCase{"one of each, in file order A nominated, B captain, C neither, D evicted",
                  {named("A", true), named("B", {}, true), named("C"), named("D", {}, {}, QStringLiteral("2024-01-07"))},
                  {"title_captain", "B", "title_nomination", "A", "title_eliminated", "D", "title_others", "C"}},
        SplitCase{"a nominated captain is listed under both, not under the others",
                  {named("NC", true, true), named("O", false, false)},
                  {"title_captain", "NC", "title_nomination", "NC", "title_others", "O"}},
        SplitCase{"a nominated evicted contestant is listed under nominated and evicted",
                  {named("NE", true, {}, QStringLiteral("2024-02-01"))},
                  {"title_nomination", "NE", "title_eliminated", "NE"}},
        SplitCase{"a blank eviction date counts as evicted; an empty one does not",
                  {named("Blank", {}, {}, QStringLiteral(" ")), named("Empty", {}, {}, QString(""))},
                  {"title_eliminated", "Blank", "title_others", "Empty"}},
        SplitCase{"false and absent flags alike go to the others, in file order",
                  {named("F", false, false), named("N"), named("X", {}, false)},
                  {"title_others", "F", "N", "X"}},
        SplitCase{"only captains: one section, the other headings are not drawn",
                  {named("C1", {}, true), named("C2", false, true)},
                  {"title_captain", "C1", "C2"}},
        SplitCase{"an empty contestant list gives no rows at all, not the placeholder", {}, {}}),
    [](const auto& info) { return testName(info.param.what); });

// A missing detail and a detail whose participant list is absent both give the single placeholder
// row. Setting votingOption shows that other fields being present do not change that, unlike the
// empty list above, which gives no rows at all.
TEST(ContestantRows, PlaceholderAloneWhenDetailOrListIsAbsent) {
    const QStringList placeholder{"placeholder:error_empty_contestant"};
    EXPECT_EQ(reading(ui::detail::contestantRows(std::nullopt)), placeholder);
    ShowDetail noList;
    noList.votingOption = VotingOption{};
    EXPECT_EQ(reading(ui::detail::contestantRows(noList)), placeholder);
}

TEST(ContestantRows, EveryCardGetsTheShowsVotingOptionsOrEmptyOnes) {
    ShowDetail detail;
    detail.participants = QList<ParticipantItem>{named("A", true), named("B")};
    // With no voting options on the show, every contestant row still carries a default-constructed
    // VotingOption.
    for (const ContestantListRow& row : ui::detail::contestantRows(detail)) {
        if (row.kind == ContestantListRow::Kind::Contestant) {
            EXPECT_EQ(row.votingOption, VotingOption{});
        }
    }

    VotingOption votes;
    votes.unofficialVoting = QList<UnofficialVotingItem>{{QStringLiteral("site"), QStringLiteral("https://v.example")}};
    detail.votingOption = votes;
    // Headings are skipped. A is listed once under nominated and B once under the others, so
    // exactly two cards must carry the show's options.
    int cards = 0;
    for (const ContestantListRow& row : ui::detail::contestantRows(detail)) {
        if (row.kind != ContestantListRow::Kind::Contestant) continue;
        EXPECT_EQ(row.votingOption, votes);
        ++cards;
    }
    EXPECT_EQ(cards, 2);
}

TEST(ContestantListModel, RolesFollowTheRecord) {
    // A contestant in several sections yields a contestant row under each, so the row index, not
    // the record, picks the entry that the roles read from.
    ui::detail::ContestantListModel listModel;
    ShowDetail detail;
    ParticipantItem full = named("Ann", true, true, QStringLiteral("2024-01-07"));
    // The image is present but empty, to show that the image role looks at presence, not at the
    // address text.
    full.image = QStringLiteral("");
    ParticipantItem bare;  // every field absent
    detail.participants = QList<ParticipantItem>{full, bare};
    listModel.setShowDetail(detail);
    // captain heading, Ann, nominated heading, Ann, evicted heading, Ann, others heading, bare
    ASSERT_EQ(listModel.rowCount(), 8);
    // Reads one role of one row through index() and data(), as a view would.
    auto at = [&](int row, ui::detail::ContestantListModel::Role role) {
        return listModel.data(listModel.index(row), role);
    };
    using R = ui::detail::ContestantListModel;
    // Row 0 is the captain heading and row 1 is Ann's first card. Row 7, the last row, is the bare
    // record under the others heading.
    EXPECT_EQ(at(0, R::KindRole).toString(), "heading");
    EXPECT_EQ(at(1, R::KindRole).toString(), "contestant");
    EXPECT_TRUE(at(1, R::HasImageRole).toBool());  // an empty address still shows the ring
    EXPECT_EQ(at(1, R::NameRole).toString(), "Ann");
    EXPECT_TRUE(at(1, R::ShowsDateRole).toBool());
    EXPECT_TRUE(at(1, R::CaptainRole).toBool());
    EXPECT_TRUE(at(1, R::NominatedRole).toBool());
    EXPECT_TRUE(at(1, R::EvictedRole).toBool());
    // The participant role hands back the whole record, equal to the one passed in.
    EXPECT_EQ(at(1, R::ParticipantRole).value<ParticipantItem>(), full);

    EXPECT_FALSE(at(7, R::HasImageRole).toBool());
    EXPECT_EQ(at(7, R::NameRole).toString(), QString());
    EXPECT_FALSE(at(7, R::ShowsDateRole).toBool());
    EXPECT_FALSE(at(7, R::CaptainRole).toBool());
    EXPECT_FALSE(at(7, R::NominatedRole).toBool());
    EXPECT_FALSE(at(7, R::EvictedRole).toBool());
    // Row 8 is one past the end, so a role asked there gives an invalid QVariant.
    EXPECT_FALSE(at(8, R::KindRole).isValid());
}

// ---- The Evicted badge --------------------------------------------------------

TEST(EvictedBadge, EveryWhiteSpaceCharacterAloneShowsNoBadge) {
    // The test takes each of these code points to be white space, and each one alone must hide the
    // badge.
    const char16_t whiteSpace[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x1C, 0x1D, 0x1E, 0x1F, 0x20,
                                   0xA0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005,
                                   0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F,
                                   0x205F, 0x3000};
    QString all;
    for (char16_t c : whiteSpace) {
        ParticipantItem p;
        // A one-character date taken from the table. It is non-empty, so the record has a date,
        // yet the badge must stay off.
        p.eliminatedDate = QString(QChar(c));
        EXPECT_FALSE(ui::detail::showsEvictedBadge(p)) << std::hex << int(c);
        // ...yet the contestant is listed under the evicted heading (the section test is on length).
        EXPECT_TRUE(ui::detail::belongsTo(p, ui::detail::Section::Evicted)) << std::hex << int(c);
        all += QChar(c);
    }
    // All the characters together still show no badge: a date made only of white space hides it at
    // any length.
    ParticipantItem p;
    p.eliminatedDate = all;
    EXPECT_FALSE(ui::detail::showsEvictedBadge(p));
}

TEST(EvictedBadge, AnyOtherCharacterShowsTheBadge) {
    // Neighbours of the white-space ranges, and look-alikes that are not in the set.
    const char16_t others[] = {0x08, 0x0E, 0x1B, 0x21, 0x85, 0x9F, 0xA1, 0x167F, 0x1681, 0x1FFF, 0x200B,
                               0x2027, 0x202A, 0x202E, 0x2030, 0x205E, 0x2060, 0x2FFF, 0x3001, 0xFEFF,
                               u'x', u'0'};
    for (char16_t c : others) {
        ParticipantItem p;
        // Each candidate sits between a plain space and U+3000, both from the white-space table,
        // so the badge can only come from the middle character.
        p.eliminatedDate = QStringLiteral(" ") + QChar(c) + QStringLiteral("\u3000");
        EXPECT_TRUE(ui::detail::showsEvictedBadge(p)) << std::hex << int(c);
    }
    ParticipantItem surrogatePair;
    // One code point above U+FFFF, stored as two UTF-16 units. Neither unit is white space, so the
    // badge shows.
    surrogatePair.eliminatedDate = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600
    EXPECT_TRUE(ui::detail::showsEvictedBadge(surrogatePair));
}

TEST(EvictedBadge, AbsentOrEmptyDateShowsNoBadge) {
    // No date at all and an empty date both hide the badge, while a real date shows it.
    ParticipantItem absent;
    EXPECT_FALSE(ui::detail::showsEvictedBadge(absent));
    ParticipantItem empty;
    empty.eliminatedDate = QString("");
    EXPECT_FALSE(ui::detail::showsEvictedBadge(empty));
    ParticipantItem dated;
    dated.eliminatedDate = QStringLiteral("2024-01-07");
    EXPECT_TRUE(ui::detail::showsEvictedBadge(dated));
}

// ---- Screen arguments -----------------------------------------------------------

TEST(ScreenArguments, NameAndNominatedFlagOnlyAndAShowWithoutVotingOptions) {
    // Only name and isNominated are set. The query holds just those keys, and absent fields are
    // left out rather than written as null.
    ParticipantItem p;
    p.name = QStringLiteral("Asha");
    p.isNominated = true;
    const auto args = ui::detail::screenArguments(p, VotingOption{});
    EXPECT_EQ(args.query, R"({"name":"Asha","isNominated":true})");
    // A VotingOption with no lists encodes to the empty object.
    EXPECT_EQ(args.strVotingOption, "{}");
}

TEST(ScreenArguments, EveryFieldInDeclarationOrderAndReadBackEqual) {
    ParticipantItem p;
    p.image = QStringLiteral("http://127.0.0.1/p.png");
    p.eliminatedDate = QStringLiteral("2024-01-07");
    p.name = QString::fromUtf8("R\u00e9a \"Q\"\n");
    p.id = QStringLiteral("p1");
    p.isNominated = false;
    p.isCaptain = true;
    p.fullImage = QStringLiteral("http://127.0.0.1/full.jpg");
    p.dialNumber = QStringLiteral("9000000001");
    // History covers a week with notes, a week with an empty notes list and an entry with both
    // fields absent. These encode as a filled array, an empty array and {} respectively.
    p.history = QList<HistoryItem>{{1, QList<QString>{QStringLiteral("Entered"), QStringLiteral("Safe")}},
                                   {2, QList<QString>{}},
                                   {std::nullopt, std::nullopt}};
    VotingOption votes;
    // The URL link is written without a type key, while the DIAL link carries "type":"DIAL", as
    // the expected text below shows.
    votes.officialVote = QList<OfficialVoteItem>{
        {QStringLiteral("App"), QStringLiteral("https://vote.example"), LinkType::URL},
        {QStringLiteral("Call"), QStringLiteral("12345"), LinkType::DIAL}};
    // An empty list, unlike an absent one, is kept and encodes as [].
    votes.unofficialVoting = QList<UnofficialVotingItem>{};

    const auto args = ui::detail::screenArguments(p, votes);
    // Keys follow declaration order, several of them in snake_case. In the name, the quotes and
    // newline are escaped while é passes as raw UTF-8 bytes. The literal is split after \xA9
    // because the hex escape would otherwise swallow the following a.
    EXPECT_EQ(args.query.toStdString(),
              "{\"image\":\"http://127.0.0.1/p.png\",\"eliminated_date\":\"2024-01-07\","
              "\"name\":\"R\xC3\xA9" "a \\\"Q\\\"\\n\",\"id\":\"p1\",\"isNominated\":false,\"isCaptain\":true,"
              "\"full_image\":\"http://127.0.0.1/full.jpg\",\"dial_number\":\"9000000001\","
              "\"history\":[{\"week\":1,\"notes\":[\"Entered\",\"Safe\"]},{\"week\":2,\"notes\":[]},{}]}");
    EXPECT_EQ(args.strVotingOption.toStdString(),
              "{\"official_vote\":[{\"name\":\"App\",\"link\":\"https://vote.example\"},"
              "{\"name\":\"Call\",\"link\":\"12345\",\"type\":\"DIAL\"}],\"unofficial_voting\":[]}");

    // The contestant's screen reads them back with a reader that rejects undeclared keys.
    const model::Json strict;
    // Decoding both strings gives records equal to the originals. So nothing that was set is lost
    // or renamed, and absent and empty lists stay distinct.
    EXPECT_EQ(strict.decodeFromQString<ParticipantItem>(args.query), p);
    EXPECT_EQ(strict.decodeFromQString<VotingOption>(args.strVotingOption), votes);
}

TEST(ScreenArguments, EmptyContestantIsTheEmptyObject) {
    // A contestant and a voting option with every field absent both encode to {}.
    const auto args = ui::detail::screenArguments(ParticipantItem{}, VotingOption{});
    EXPECT_EQ(args.query, "{}");
    EXPECT_EQ(args.strVotingOption, "{}");
}

// ---- The screen model -----------------------------------------------------------


namespace {

using State = ui::detail::ShowDetailModel::State;

// Yields the scripted results in order; the last one only once `release()` was called.
class ScriptedRepository : public network::QuRepository {
public:
    // The script is replayed on every collection, not consumed, so one repository can serve
    // several fetches.
    explicit ScriptedRepository(QList<State> script) : script_(std::move(script)) {}

    // Each requested id is recorded before the flow is built. The mutex guards asked_ because
    // asked() may run on a different thread from the one that fetches.
    platform::runtime::Flow<State> fetchDetail(const QString& showId) const override {
        {
            std::lock_guard lock(mutex_);
            asked_.append(showId);
        }
        // The body captures this, so the repository must outlive every collection; the tests hold
        // it in a shared_ptr for the whole test.
        return platform::runtime::Flow<State>([this](const auto& send) {
            for (qsizetype i = 0; i < script_.size(); ++i) {
                // Every result but the last is sent at once. The last waits for release(), so the
                // test can connect to the model before the final result arrives; if release() is
                // never called, the collection does not end.
                if (i == script_.size() - 1) released_.wait();
                send(script_.at(i));
            }
        });
    }
    // Sets the flag that the last send waits on.
    void release() { released_.set(); }
    QStringList asked() const {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    QList<State> script_;
    mutable std::mutex mutex_;
    mutable QStringList asked_;
    testing_support::Flag released_;
};

// Polls done() while pumping the event loop in 10 ms slices, so results the model posts to this
// thread get delivered. It returns false only after 60 seconds.
bool waitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(60000);  // only ends a hung test
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace

TEST(ShowDetailModel, StartsLoadingAndTakesEveryResultUnchanged) {
    ShowDetail detail;
    detail.participants = QList<ParticipantItem>{named("A", true), named("B")};
    const QList<State> script{State::Companion::loading(), State::Companion::success(detail)};
    auto repository = std::make_shared<ScriptedRepository>(script);
    ui::detail::ShowDetailModel model(repository);
    // Before any fetch, the model already reports LOADING.
    EXPECT_EQ(model.showDetailState(), State::Companion::loading());
    EXPECT_EQ(model.status(), ui::detail::ShowDetailModel::Status::LOADING);

    // The state as each change signal finds it, on this (the GUI) thread.
    QList<State> seen;
    QObject::connect(&model, &ui::detail::ShowDetailModel::stateChanged,
                     [&] { seen.append(model.showDetailState()); });
    // The URL is passed as the show id. The scripted repository only records it.
    model.fetchShowDetails(QStringLiteral("http://127.0.0.1:9/json/shows/s1.json"));
    // Lets the final success out of the script.
    repository->release();
    ASSERT_TRUE(waitFor([&] { return !seen.isEmpty(); }));
    // Joining the scope waits for the collection to end. The posted events sent next then deliver
    // anything it queued, so seen is complete before it is compared.
    model.screenModelScope().join();
    QCoreApplication::sendPostedEvents();
    // The first LOADING equals the initial value, so the only change is the success.
    EXPECT_EQ(seen, QList<State>{State::Companion::success(detail)});
    EXPECT_EQ(repository->asked(), QStringList{"http://127.0.0.1:9/json/shows/s1.json"});
    // The list model follows the state: nominated heading, A, others heading, B.
    EXPECT_EQ(model.contestants()->rowCount(), 4);
    // After a success that carries a detail, data() is no longer null.
    EXPECT_FALSE(model.data().isNull());
}

TEST(ShowDetailModel, ErrorAndSuccessWithoutDataAreKeptAsTheyCame) {
    // An error with no data and code 1002, then a success with no data. The model must keep each
    // exactly as it came.
    const State error = State::Companion::error(std::nullopt, network::QUError{1002, std::nullopt});
    for (const State& last : {error, State::Companion::success(std::nullopt)}) {
        auto repository = std::make_shared<ScriptedRepository>(QList<State>{State::Companion::loading(), last});
        ui::detail::ShowDetailModel model(repository);
        QSignalSpy changed(&model, &ui::detail::ShowDetailModel::stateChanged);
        // An empty id is enough here, since this repository never reads it.
        model.fetchShowDetails(QString());
        repository->release();
        // Waits until the state equals the last result and at least one change was signalled,
        // instead of joining the scope.
        ASSERT_TRUE(waitFor([&] { return model.showDetailState() == last && changed.count() > 0; }));
        // Compared as int because the model's Status and the state's Status are separate enums;
        // the check needs their values to line up.
        EXPECT_EQ(static_cast<int>(model.status()), static_cast<int>(last.status));
        if (last.status == State::Status::SUCCESS) {
            // A success without a detail has no contestant list, so the list shows only the
            // placeholder row.
            EXPECT_EQ(model.contestants()->rowCount(), 1);  // the placeholder
        }
    }
}

// ---- Back while a fetch runs ------------------------------------------------

#include <QPointer>

#include <atomic>

#include "tests/support/BareScreen.h"
#include "tests/support/LoopbackServer.h"
#include "platform/http/HttpEngine.h"
#include "platform/inject/Container.h"
#include "platform/navigator/Navigator.h"

namespace {

// The real repository, with a collection that, once the real one has ended (or thrown),
// holds its task until the test lets it go and then says that it ended.
class HeldRepository : public network::QuRepository {
    using Result = network::Resource<ShowDetail>;

public:
    // release is the test's go signal to the held task. ended turns true only after the inner
    // collection has returned or thrown and release was seen. The flags live in a shared_ptr so
    // they outlive both the model and this repository.
    struct Flags {
        std::atomic<bool> release{false};
        std::atomic<bool> ended{false};
    };
    HeldRepository(std::shared_ptr<network::QuRepository> inner, std::shared_ptr<Flags> flags)
        : inner_(std::move(inner)), flags_(std::move(flags)) {}
    // The flow captures copies of the two shared_ptrs rather than this, so it keeps working
    // whichever owner lets go of the repository first.
    platform::runtime::Flow<Result> fetchDetail(const QString& showId) const override {
        auto inner = inner_;
        auto flags = flags_;
        return platform::runtime::Flow<Result>([inner, flags, showId](const auto& send) {
            // Destroyed when the inner collection leaves the body, whether by return or by
            // exception. Its destructor blocks until release becomes true, which holds the model's
            // task open while the test pops the screen.
            struct Ended {
                Flags& flags;
                ~Ended() {
                    // Blocks while release is still false; the test's notify_all wakes it once the
                    // flag is set.
                    flags.release.wait(false);
                    flags.ended = true;
                }
            } ended{*flags};
            // Every result of the real repository is passed on unchanged.
            inner->fetchDetail(showId).collect([&send](Result r) { send(r); });
        });
    }

private:
    std::shared_ptr<network::QuRepository> inner_;
    std::shared_ptr<Flags> flags_;
};

}  // namespace

TEST(ShowDetailModel, BackWhileTheDetailIsStillArrivingLeavesTheTaskToEndByItself) {
    std::atomic<bool> bodyStarted{false};
    // The handler sends the start of a JSON body and then stalls, keeping the transfer open so the
    // fetch is still reading when Back comes.
    LoopbackServer server([&](httplib::Server& s, LoopbackServer& self) {
        s.Get("/json/shows/slow.json", [&](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [&](size_t, httplib::DataSink& sink) {
                // Exactly the 18 bytes of the opening fragment, so the JSON is never complete.
                sink.write("{\"participants\": [", 18);
                bodyStarted = true;
                // The rest never comes: the transfer ends when the client gives up.
                while (self.sleepUnlessStopped(std::chrono::milliseconds(50)) && sink.is_writable()) {
                }
                // Reached once the server stops or the sink is no longer writable. Returning false
                // tells the server there is nothing more to send.
                return false;
            });
        });
    });
    // A real HTTP client over a real engine, with a JSON reader that ignores unknown keys.
    auto client = std::make_shared<network::HttpClientType>(std::make_shared<const platform::http::HttpEngine>(),
                                                            model::Json{.ignoreUnknownKeys = true});
    auto flags = std::make_shared<HeldRepository::Flags>();
    // The real repository, wrapped in the holding one, which shares its flags with the test.
    auto repository =
        std::make_shared<HeldRepository>(std::make_shared<network::QuRepository>(client), flags);
    auto module = std::make_shared<platform::inject::Module>();
    // The screen gets its model from the container, and this factory builds that model around the
    // holding repository.
    module->factory<ui::detail::ShowDetailModel>(
        [repository](platform::inject::Container&) { return std::make_shared<ui::detail::ShowDetailModel>(repository); });
    platform::inject::Container container(platform::inject::ModuleList{module});
    // A bare screen under the home key is the navigator's root, so the detail screen can be pushed
    // and then popped back to it.
    platform::navigator::Navigator navigator(container, new testing_support::BareScreen(QStringLiteral("ui.home.HomeScreen")));
    const QString url = server.qurl("/json/shows/slow.json");
    auto* screen = new ui::detail::ShowDetailScreen(QStringLiteral("Slow"), url);
    navigator.push(screen);
    // A QPointer turns null when the model object is deleted, which is how the test sees its
    // destruction.
    QPointer<ui::detail::ShowDetailModel> model = screen->model();
    ASSERT_FALSE(model.isNull());
    model->fetchShowDetails(url);
    // Once the body has started, the fetch is blocked reading the stalled response.
    ASSERT_TRUE(waitFor([&] { return bodyStarted.load(); }));

    // Popping disposes the screen. Its deletion and the model's come through deferred deletion,
    // which the next line delivers.
    navigator.pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The model is gone while its task still runs (held above): nobody waited for it.
    EXPECT_TRUE(model.isNull());
    // The task is still held in Ended, so it has not ended even though its model is gone.
    EXPECT_FALSE(flags->ended);
    flags->release = true;
    // atomic::wait wakes only on a notify, so setting the flag alone would leave the task blocked.
    flags->release.notify_all();
    // The task now ends by itself, with no one joining it.
    ASSERT_TRUE(waitFor([&] { return flags->ended.load(); }));
    // Whatever the task posted on its way out finds no model and is dropped.
    QCoreApplication::sendPostedEvents();
}
