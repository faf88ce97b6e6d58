#include "shared/di/AppModule.h"

#include "shared/di/ViewModelModule.h"

namespace di {

platform::inject::ModuleList appModule() {
    // The HTTP client and repository modules join this list when the client lands.
    return {viewModel()};
}

}  // namespace di
