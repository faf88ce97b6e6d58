#pragma once
// A small dependency container: modules of single and factory definitions,
// looked up by type. Single instances are created at their first lookup.
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform::inject {

class Container;

class DefinitionException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Module {
public:
    enum class Kind { Single, Factory };
    struct Definition {
        Kind kind;
        std::string typeName;
        std::function<std::shared_ptr<void>(Container&)> create;
    };

    template <class T>
    Module& single(std::function<std::shared_ptr<T>(Container&)> block) {
        return add<T>(Kind::Single, std::move(block));
    }
    template <class T>
    Module& factory(std::function<std::shared_ptr<T>(Container&)> block) {
        return add<T>(Kind::Factory, std::move(block));
    }

    const std::unordered_map<std::type_index, Definition>& definitions() const { return defs_; }

private:
    template <class T>
    Module& add(Kind kind, std::function<std::shared_ptr<T>(Container&)> block) {
        const std::type_index key(typeid(T));
        if (defs_.contains(key))
            throw DefinitionException(std::string("type defined twice: ") + typeid(T).name());
        defs_.emplace(key, Definition{kind, typeid(T).name(),
                                      [b = std::move(block)](Container& c) -> std::shared_ptr<void> {
                                          return b(c);
                                      }});
        return *this;
    }

    std::unordered_map<std::type_index, Definition> defs_;
};

using ModuleList = std::vector<std::shared_ptr<const Module>>;

class Container {
public:
    // Loads the modules in order; creates nothing.
    explicit Container(const ModuleList& modules);

    // A single definition's instance is created once, at its first lookup; a
    // factory definition makes a new instance at every lookup. The definition's
    // block may look up its own arguments in the same container.
    template <class T>
    std::shared_ptr<T> get() {
        return std::static_pointer_cast<T>(resolve(std::type_index(typeid(T)), typeid(T).name()));
    }

private:
    std::shared_ptr<void> resolve(std::type_index type, const char* name);

    std::unordered_map<std::type_index, Module::Definition> defs_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> singles_;
    std::vector<std::type_index> building_;
    std::recursive_mutex mutex_;
};

}  // namespace platform::inject
