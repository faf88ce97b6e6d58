#pragma once
// The screen-model module: the link launcher and a factory per screen model.
#include <memory>

#include "platform/inject/Container.h"

namespace di {

// Created once; every call gives the same module.
std::shared_ptr<const platform::inject::Module> viewModel();

}  // namespace di
