#pragma once
// Turns a missing component or shared asset into a MissingReference, so the
// operation's guard ends it at that step instead of dereferencing null.

#include "engine/core/MissingReference.h"
#include "engine/core/SceneObject.h"

#include <memory>
#include <string>

namespace game {

template <typename T>
T& need(T* p, const char* what) {
    if (!p) throw engine::MissingReference(std::string("missing ") + what);
    return *p;
}

template <typename T>
T& need(const std::shared_ptr<T>& p, const char* what) {
    return need(p.get(), what);
}

// The component T on the object, or a MissingReference naming the object.
template <typename T>
T& component(const engine::SceneObject& object, const char* what) {
    T* c = object.get<T>();
    if (!c) throw engine::MissingReference("no " + std::string(what) + " on " + object.path());
    return *c;
}

// Child `index` of the object, or a MissingReference.
inline engine::SceneObject& child(const engine::SceneObject& object, std::size_t index) {
    const auto& kids = object.children();
    if (index >= kids.size())
        throw engine::MissingReference("no child " + std::to_string(index) + " of " + object.path());
    return *kids[index];
}

} // namespace game
