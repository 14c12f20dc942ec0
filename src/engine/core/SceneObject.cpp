/*
 * Maintains the object tree and the shown state that follows from it. An object is shown only if
 * its own flag and those of all its parents are set, so setActive() and setParent() both go
 * through changeVisibility(), which finds whose state flipped. destroy() only marks objects; the
 * scene frees them later.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::collectSubtree(std::vector<SceneObject*>& out) {
    out.push_back(this);
    for (SceneObject* child : children_) child->collectSubtree(out);
}

namespace {

// Applies a change that may show or hide a subtree, then tells the
// components whose shown state flipped, and wakes what became shown.
template <typename Change>
void changeVisibility(SceneObject& root, Change&& change) {
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    std::vector<bool> before;
    before.reserve(subtree.size());
    // Taken before the change to compare afterwards. Switching on an object under a hidden parent
    // flips nothing, so no hook runs and nothing wakes.
    for (SceneObject* o : subtree) before.push_back(o->activeInHierarchy());
    change();
    bool becameShown = false;
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        if (subtree[i]->activeInHierarchy() == before[i]) continue;
        if (!before[i]) becameShown = true;
        for (const auto& c : subtree[i]->components()) c->onActiveChanged();
    }
    Scene& scene = root.scene();
    // Comes after the onActiveChanged() calls, so a component can get that hook before it has
    // woken.
    if (becameShown && scene.live() && !scene.wakeSuspended()) scene.wakeSubtree(root);
}

} // namespace

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    changeVisibility(*this, [&] { active_ = active; });
}

void SceneObject::setParent(SceneObject* parent) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return; // would make a loop
    changeVisibility(*this, [&] {
        if (parent_) {
            auto& siblings = parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        }
        // The local position, rotation and scale are left alone, so the object's world pose
        // follows the new parent.
        parent_ = parent;
        if (parent_) parent_->children_.push_back(this);
    });
}

SceneObject* SceneObject::find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* child : children_) {
        if (child->name_ != head) continue;
        if (slash == std::string_view::npos) return child;
        if (SceneObject* hit = child->find(path.substr(slash + 1))) return hit;
    }
    // The search goes deeper, with the whole path, only when no direct child leads to a match.
    for (SceneObject* child : children_)
        if (SceneObject* hit = child->find(path)) return hit;
    return nullptr;
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    scene_->registerComponent(c);
    // Otherwise the component sleeps until its object is shown, the scene goes live or a held-back
    // copy is woken.
    if (scene_->live() && !scene_->wakeSuspended() && activeInHierarchy() && !destroying_) {
        c.awoken_ = true;
        c.wake();
    }
}

void SceneObject::surviveLoads() {
    // moveSurvivorsTo() starts from roots only, so a parented object would be left behind.
    setParent(nullptr);
    survives_ = true;
}

void destroy(SceneObject& object) {
    std::vector<SceneObject*> subtree;
    object.collectSubtree(subtree);
    // The children are marked too, so the frame steps skip the whole branch until it is freed.
    for (SceneObject* o : subtree) o->destroying_ = true;
    object.scene().markDirty();
}

} // namespace engine
