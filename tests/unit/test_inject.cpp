/*
 * Tests the dependency container with small local types and with the application's own module
 * list. A Module records, for each type, a block that builds it, either as a single or as a
 * factory. A Container built from a module list runs those blocks only when get is called, and
 * passes itself so a block can look up its own arguments. Singles are cached in each container and
 * factories run on every lookup. Unknown, duplicate or self-dependent types end in a
 * DefinitionException.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/inject/Container.h"
#include "shared/di/AppModule.h"
#include "shared/di/NetworkModule.h"
#include "shared/di/ViewModelModule.h"
#include "shared/network/QuRepository.h"
#include "shared/ui/native/LinkLauncher.h"

using platform::inject::Container;
using platform::inject::DefinitionException;
using platform::inject::Module;
using platform::inject::ModuleList;

namespace {

struct Client {};
struct Repository {
    explicit Repository(std::shared_ptr<Client> c) : client(std::move(c)) {}
    std::shared_ptr<Client> client;
};
struct Launcher {};
struct ScreenModel {
    ScreenModel(std::shared_ptr<Repository> r, std::shared_ptr<Launcher> l) : repository(std::move(r)), launcher(std::move(l)) {}
    std::shared_ptr<Repository> repository;
    std::shared_ptr<Launcher> launcher;
};
struct Unknown {};
struct Loop {};

// Builds new modules on each call. One ScreenModel lookup walks three definitions across both
// modules: Repository needs Client, and ScreenModel needs Repository and Launcher. Only
// ScreenModel is a factory.
ModuleList appModules() {
    auto network = std::make_shared<Module>();
    network->single<Client>([](Container&) { return std::make_shared<Client>(); });
    network->single<Repository>([](Container& c) { return std::make_shared<Repository>(c.get<Client>()); });
    auto models = std::make_shared<Module>();
    models->single<Launcher>([](Container&) { return std::make_shared<Launcher>(); });
    models->factory<ScreenModel>(
        [](Container& c) { return std::make_shared<ScreenModel>(c.get<Repository>(), c.get<Launcher>()); });
    return {network, models};
}

}  // namespace

TEST(Container, SingleIsCreatedOnceAtFirstLookup) {
    int created = 0;
    auto m = std::make_shared<Module>();
    // The block captures the counter by reference, so the count shows how often the container ran
    // it: 0 before the first get, and 1 after two lookups.
    m->single<Client>([&created](Container&) {
        ++created;
        return std::make_shared<Client>();
    });
    Container c({m});
    EXPECT_EQ(created, 0) << "loading modules creates nothing";
    const auto first = c.get<Client>();
    EXPECT_EQ(first, c.get<Client>());
    EXPECT_EQ(created, 1);
}

TEST(Container, FactoryLookupsGiveDistinctObjectsSharingSingles) {
    Container c(appModules());
    const auto a = c.get<ScreenModel>();
    const auto b = c.get<ScreenModel>();
    ASSERT_TRUE(a && b);
    // Two factory runs give two ScreenModels, but both were handed the one cached Repository and
    // Launcher.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->repository, b->repository);
    EXPECT_EQ(a->launcher, b->launcher);
    // The block looked up its arguments in the same container.
    EXPECT_EQ(a->repository, c.get<Repository>());
    EXPECT_EQ(a->repository->client, c.get<Client>());
}

TEST(Container, ContainersDoNotShareSingles) {
    const auto modules = appModules();
    // Both containers load the same module objects, yet each builds its own Repository, so singles
    // are cached in the container and not in the module.
    Container one(modules), two(modules);
    EXPECT_NE(one.get<Repository>(), two.get<Repository>());
}

TEST(Container, UnknownTypeFailsWithItsName) {
    Container c(appModules());
    try {
        c.get<Unknown>();
        FAIL() << "expected a DefinitionException";
    } catch (const DefinitionException& e) {
        EXPECT_NE(std::string(e.what()).find("Unknown"), std::string::npos) << e.what();
    }
}

TEST(Container, TypeDefinedTwiceIsRefused) {
    auto a = std::make_shared<Module>();
    a->single<Client>([](Container&) { return std::make_shared<Client>(); });
    // A second definition in the same module is refused at once, whatever its kind. Across
    // modules, the clash is found when a Container loads them.
    EXPECT_THROW(a->factory<Client>([](Container&) { return std::make_shared<Client>(); }), DefinitionException);
    auto b = std::make_shared<Module>();
    b->factory<Client>([](Container&) { return std::make_shared<Client>(); });
    EXPECT_THROW(Container({a, b}), DefinitionException);
}

TEST(Container, CyclicDefinitionFailsInsteadOfRecursing) {
    auto m = std::make_shared<Module>();
    m->single<Loop>([](Container& c) {
        // The block asks for the very type it is building, and the container throws on this
        // re-entry.
        c.get<Loop>();
        return std::make_shared<Loop>();
    });
    Container c({m});
    EXPECT_THROW(c.get<Loop>(), DefinitionException);
    // The failed creation left nothing behind: the next lookup fails the same way.
    EXPECT_THROW(c.get<Loop>(), DefinitionException);
}

TEST(Container, FailingBlockIsRetriedAtNextLookup) {
    bool fail = true;
    auto m = std::make_shared<Module>();
    m->single<Client>([&fail](Container&) {
        if (fail) throw std::runtime_error("not yet");
        return std::make_shared<Client>();
    });
    Container c({m});
    // The block's own exception passes through get unchanged. Nothing was stored, so the next
    // lookup runs the block again.
    EXPECT_THROW(c.get<Client>(), std::runtime_error);
    fail = false;
    EXPECT_NE(c.get<Client>(), nullptr);
}


TEST(AppModule, EveryCallListsTheSameModulesInOrder) {
    const auto first = di::appModule();
    const auto second = di::appModule();
    // The expected list is built from the separate module getters, so appModule must return
    // exactly these, in this order.
    EXPECT_EQ(first, (ModuleList{di::httpClientModule(), di::repositoryModule(), di::viewModel()}));
    EXPECT_EQ(first, second);
}

TEST(AppModule, ContainerHoldsOneRepositoryAndOneLinkLauncher) {
    Container c(di::appModule());
    const auto launcher = c.get<ui::native::LinkLauncher>();
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher, c.get<ui::native::LinkLauncher>());
    const auto repository = c.get<network::QuRepository>();
    ASSERT_NE(repository, nullptr);
    EXPECT_EQ(repository, c.get<network::QuRepository>());
}
