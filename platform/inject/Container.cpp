/*
 * Collects every module's definitions into one table, then resolves types under a recursive lock.
 * A single is returned from its cache when present; otherwise the type is pushed on a build stack
 * that catches cycles, its block runs and may resolve other types, and a single's result is
 * cached.
 */
#include "platform/inject/Container.h"

namespace platform::inject {

Container::Container(const ModuleList& modules) {
    for (const auto& module : modules) {
        for (const auto& [type, def] : module->definitions()) {
            // A type defined in two modules is rejected here, as Module::add rejects it within one
            // module.
            if (defs_.contains(type)) throw DefinitionException("type defined twice: " + def.typeName);
            defs_.emplace(type, def);
        }
    }
}

std::shared_ptr<void> Container::resolve(std::type_index type, const char* name) {
    std::lock_guard lock(mutex_);
    const auto def = defs_.find(type);
    if (def == defs_.end()) throw DefinitionException(std::string("no definition for type ") + name);
    if (def->second.kind == Module::Kind::Single) {
        if (auto found = singles_.find(type); found != singles_.end()) return found->second;
    }
    // A block that (through others) looks up its own type would recurse without end.
    for (const auto& t : building_)
        if (t == type) throw DefinitionException(std::string("cyclic definition of type ") + name);
    building_.push_back(type);
    // The guard pops the type even when the block throws, so a failed build leaves no entry to be
    // reported later as a cycle.
    struct Pop {
        std::vector<std::type_index>& v;
        ~Pop() { v.pop_back(); }
    } pop{building_};
    if (def->second.kind == Module::Kind::Factory) return def->second.create(*this);
    auto instance = def->second.create(*this);
    singles_.emplace(type, instance);
    return instance;
}

}  // namespace platform::inject
