/*
 * Builds the container's module list: the HTTP client, then the repository, then the screen
 * models.
 */
#include "shared/di/AppModule.h"

#include "shared/di/NetworkModule.h"
#include "shared/di/ViewModelModule.h"

namespace di {

platform::inject::ModuleList appModule() {
    return {httpClientModule(), repositoryModule(), viewModel()};
}

}  // namespace di
