#pragma once
// The modules the application's container loads, in order.
#include "platform/inject/Container.h"

namespace di {

// A new list on each call, always holding the same module values.
platform::inject::ModuleList appModule();

}  // namespace di
