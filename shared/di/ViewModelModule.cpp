/*
 * Builds the screen-model module on its first call and returns the same pointer afterwards. It
 * registers one shared link launcher and a factory per screen model. Each factory takes the
 * repository, and where needed the launcher, from the container at the time the model is made.
 */
#include "shared/di/ViewModelModule.h"

#include "shared/ui/native/LinkLauncher.h"

// include: home
#include "shared/ui/home/HomeScreen.h"

// include: detail
#include "shared/ui/detail/ShowDetailScreen.h"

// include: participant
#include "shared/network/QuRepository.h"
#include "shared/ui/participant/ParticipantDetailScreen.h"

namespace di {

using platform::inject::Container;
using platform::inject::Module;

std::shared_ptr<const Module> viewModel() {
    static const std::shared_ptr<const Module> module = [] {
        auto m = std::make_shared<Module>();
        // Registered as single, so the home and participant models are given the same launcher.
        m->single<ui::native::LinkLauncher>([](Container&) { return std::make_shared<ui::native::LinkLauncher>(); });

        // home
        // Each lookup in its own statement: the HTTP client and the repository are made
        // first, then the link launcher, then the model.
        m->factory<ui::home::HomeScreenModel>([](Container& c) {
            auto repository = c.get<network::QuRepository>();
            auto launcher = c.get<ui::native::LinkLauncher>();
            return std::make_shared<ui::home::HomeScreenModel>(std::move(repository), std::move(launcher));
        });

        // detail
        m->factory<ui::detail::ShowDetailModel>([](Container& c) { return std::make_shared<ui::detail::ShowDetailModel>(c.get<network::QuRepository>()); });

        // participant
        m->factory<ui::participant::ParticipantDetailViewModel>([](Container& c) {
            // Looks up the repository before the launcher, in the same order as the home factory.
            auto repository = c.get<network::QuRepository>();
            auto launcher = c.get<ui::native::LinkLauncher>();
            return std::make_shared<ui::participant::ParticipantDetailViewModel>(std::move(repository),
                                                                                 std::move(launcher));
        });

        // Stored as a pointer to const, so the shared module cannot be changed once it has been
        // built.
        return std::shared_ptr<const Module>(std::move(m));
    }();
    return module;
}

}  // namespace di
