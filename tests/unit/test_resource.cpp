// Result values and the error record: text forms, hashes and equality.
#include "shared/model/Records.h"
#include "shared/network/ErrorCode.h"
#include "shared/network/Resource.h"

#include <gtest/gtest.h>

namespace {

using network::ErrorCode;
using network::QUError;
using Res = network::Resource<model::ShowList>;
using Status = Res::Status;

// Code 1002 (the value the expected texts show for this error code) with no message; shared by the
// table and the equality tests.
const QUError kFailure{ErrorCode::NETWORK_CONNECTION_FAILED, std::nullopt};

// The label becomes the generated test name through the name lambda at the end of the
// instantiation.
struct ResourceCase {
    const char* label;
    Res value;
    const char* text;
    int32_t hash;
};

class ResourceForms : public ::testing::TestWithParam<ResourceCase> {};

TEST_P(ResourceForms, TextAndHash) {
    const auto& c = GetParam();
    EXPECT_EQ(c.value.toString(), QString::fromUtf8(c.text));
    EXPECT_EQ(c.value.hashCode(), c.hash);
}

// Pins each factory's exact text and hash; the success hash is written as the 31-multiplier sum it
// is expected to equal, so a change in how fields are combined breaks a case.
INSTANTIATE_TEST_SUITE_P(
    Values, ResourceForms,
    ::testing::Values(
        ResourceCase{"loading", Res::Companion::loading(), "Resource(status=LOADING, data=null, error=null)", 2883},
        ResourceCase{"failure", Res::Companion::error(std::nullopt, kFailure),
                     "Resource(status=ERROR, data=null, error=QUError(code=1002, message=null))", 32984},
        ResourceCase{"idle", Res::Companion::idle(), "Resource(status=NONE, data=null, error=null)", 0},
        ResourceCase{"success", Res::Companion::success(model::ShowList{.shows = QList<model::ShowItem>{}}),
                     "Resource(status=SUCCESS, data=ShowList(shows=[], reviewers=null), error=null)",
                     31 * (31 * 1 + 31 * 1 + 0) + 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(QUErrorTest, FormsAndEquality) {
    const QUError withEmptyMessage{1002, QStringLiteral("")};
    // 31062 is 1002 * 31 + 0, so a null message adds nothing to the hash.
    EXPECT_EQ(kFailure.hashCode(), 31062);
    EXPECT_EQ(kFailure.toString(), QStringLiteral("QUError(code=1002, message=null)"));
    EXPECT_EQ(withEmptyMessage.toString(), QStringLiteral("QUError(code=1002, message=)"));
    EXPECT_NE(kFailure, withEmptyMessage);
    // An empty message also adds 0, so the two errors hash alike while equality and text still
    // tell them apart.
    EXPECT_EQ(kFailure.hashCode(), withEmptyMessage.hashCode());
    EXPECT_EQ((QUError{-5, QStringLiteral("a")}).toString(), QStringLiteral("QUError(code=-5, message=a)"));
    // The code times 31 plus 97, the character code of "a", which is what a one-character message
    // contributes here.
    EXPECT_EQ((QUError{-5, QStringLiteral("a")}).hashCode(), -5 * 31 + 97);
}

// The factories build plain field values: a result equals one constructed directly with the same
// status, data and error.
TEST(ResourceTest, EqualityFollowsFieldsNotFactory) {
    EXPECT_EQ(Res::Companion::loading(), (Res{Status::LOADING, std::nullopt, std::nullopt}));
    EXPECT_EQ(Res::Companion::error(), (Res{Status::ERROR, std::nullopt, std::nullopt}));
    EXPECT_NE(Res::Companion::loading(), Res::Companion::idle());
    EXPECT_NE(Res::Companion::error(std::nullopt, kFailure), Res::Companion::error());
    // Two separately built lists with equal content must give equal results and equal hashes.
    const model::ShowList a{.shows = QList<model::ShowItem>{model::ShowItem{.host = QStringLiteral("h")}}};
    const model::ShowList b{.shows = QList<model::ShowItem>{model::ShowItem{.host = QStringLiteral("h")}}};
    EXPECT_EQ(Res::Companion::success(a), Res::Companion::success(b));
    EXPECT_EQ(Res::Companion::success(a).hashCode(), Res::Companion::success(b).hashCode());
    // success() with no argument carries no data, so it differs from a success holding a list.
    EXPECT_NE(Res::Companion::success(a), Res::Companion::success());
}

TEST(ResourceTest, StatusNamesAndOrder) {
    const QList<Status> expected{Status::NONE, Status::SUCCESS, Status::ERROR, Status::LOADING};
    // statusValues is pinned in this order, and statusName must give the matching names.
    EXPECT_EQ(Res::statusValues(), expected);
    QStringList names;
    for (Status s : Res::statusValues()) names << network::statusName(s);
    EXPECT_EQ(names, QStringList({"NONE", "SUCCESS", "ERROR", "LOADING"}));
    // The error codes' numbers are fixed, since the text form shows the number rather than the
    // name.
    EXPECT_EQ(ErrorCode::NETWORK_NOT_AVAILABLE, 1001);
    EXPECT_EQ(ErrorCode::CUSTOM_ERROR, 1003);
    EXPECT_EQ(ErrorCode::DATABASE_ERROR, 1004);
}

}  // namespace
