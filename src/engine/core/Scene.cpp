/*
 * Owns a scene's objects and drives their components through wake-up, start, update, tick and
 * removal. The object list holds the ownership; the behaviour and ticker lists are plain pointers,
 * filled when a component is attached and pruned by removeDestroyed() before it frees anything.
 * The frame steps walk those lists by index up to a count taken beforehand, so game code may add
 * components meanwhile. Destroyed objects stay in memory until removeDestroyed(), which must not
 * run inside such a walk.
 */
#include "engine/core/Scene.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Guard.h"
#include "engine/input/InterfaceEvent.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

Scene::Scene(int index, std::string name) : index_(index), name_(std::move(name)) {}

Scene::~Scene() {
    // Children first, so no component outlives the object it hangs from.
    while (!objects_.empty()) objects_.pop_back();
}

SceneObject& Scene::adopt(std::unique_ptr<SceneObject> object) {
    objects_.push_back(std::move(object));
    return *objects_.back();
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    SceneObject& o = adopt(std::make_unique<SceneObject>(*this, std::move(name)));
    if (parent) o.setParent(parent);
    return o;
}

SceneObject& Scene::instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                                std::string name, SceneObject* parent) {
    // While this is above zero, attached components stay asleep, so the prefab can finish setting
    // them up before they wake.
    ++suspendWake_;
    SceneObject* root = nullptr;
    try {
        root = &create(std::move(name), parent);
        root->transform().setPosition(position);
        root->transform().setRotation(rotation);
        if (prefab) prefab(*root);
    } catch (...) {
        // Without this a throwing prefab would leave wake-ups held back for good.
        --suspendWake_;
        throw;
    }
    --suspendWake_;
    if (live_ && root->activeInHierarchy()) wakeSubtree(*root);
    return *root;
}

SceneObject* Scene::find(std::string_view pathOrName) const {
    // For "Canvas/Pause/Resume" the head is "Canvas" and the rest "Pause/Resume"; without a slash
    // the head is the whole text. Roots sharing that name are tried in turn until one holds the
    // rest.
    const std::size_t slash = pathOrName.find('/');
    const std::string_view head = pathOrName.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->parent() || o->name() != head) continue;
        if (slash == std::string_view::npos) return o.get();
        if (SceneObject* hit = o->find(pathOrName.substr(slash + 1))) return hit;
    }
    // No path from a root fits, so search below each root, where the path may begin at any depth.
    for (const auto& o : objects_) {
        if (o->parent()) continue;
        if (slash == std::string_view::npos && o->name() == head) return o.get();
        if (SceneObject* hit = o->find(pathOrName)) return hit;
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->parent()) out.push_back(o.get());
    return out;
}

void Scene::registerComponent(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) behaviours_.push_back(b);
    // wantsTick() is asked just once, here, so its answer must already be right when the component
    // is attached.
    if (component.wantsTick()) tickers_.push_back(&component);
}

void Scene::wakeSubtree(SceneObject& root) {
    // Pre-order: a parent's components wake before its children's.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy() || o->destroying()) continue;
        for (std::size_t i = 0; i < o->components().size(); ++i) {
            Component& c = *o->components()[i];
            if (c.awoken_) continue;
            // Set before wake(), so a wake-up that leads back here cannot wake this component
            // twice.
            c.awoken_ = true;
            c.wake();
            if (o->destroying()) break;
        }
        const auto& kids = o->children();
        // Pushed in reverse, so the first child is popped first: with children A and B, A's whole
        // branch wakes before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
}

void Scene::activate() {
    // Live first: components attached to shown objects during the wake-ups below then wake at once
    // in attach(), and this loop skips them as awoken.
    live_ = true;
    // Creation order across the whole scene; index loop, as wake-ups may create objects.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (!o.activeInHierarchy() || o.destroying()) continue;
        for (std::size_t k = 0; k < o.components().size(); ++k) {
            Component& c = *o.components()[k];
            if (c.awoken_) continue;
            c.awoken_ = true;
            c.wake();
            if (o.destroying()) break;
        }
    }
}

template <typename F>
void Scene::forEachReadyBehaviour(F&& f) {
    // With three behaviours, a fourth added by the first waits for the next pass. The state is
    // read just before each call, so a behaviour switched off by an earlier one is skipped.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->started_ || !b->enabled() || b->object().destroying() || !b->object().activeInHierarchy()) continue;
        f(*b);
    }
}

void Scene::runStarts() {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ || !b->awoken() || !b->enabled()) continue;
        if (b->object().destroying() || !b->object().activeInHierarchy()) continue;
        // Set before the call, so a start() that throws is not tried again next frame.
        b->started_ = true;
        guard(b->className() + ".start", [&] { b->start(); });
    }
}

void Scene::runUpdates() {
    forEachReadyBehaviour([](Behaviour& b) { guard(b.className() + ".update", [&] { b.update(); }); });
}

void Scene::runLateUpdates() {
    forEachReadyBehaviour([](Behaviour& b) { guard(b.className() + ".lateUpdate", [&] { b.lateUpdate(); }); });
}

void Scene::runTicks(double gameDelta, double realDelta) {
    const std::size_t n = tickers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = tickers_[i];
        // Disabled or hidden components tick too; one that should pause must check for itself.
        if (c->object().destroying()) continue;
        guard("tick", [&] { c->tick(gameDelta, realDelta); });
    }
}

void Scene::broadcastFocus(bool hasFocus) {
    // Not only started behaviours: a controller that woke this frame and
    // starts next must still hear that the application went to the background.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->awoken() || !b->enabled() || b->object().destroying() || !b->object().activeInHierarchy()) continue;
        guard(b->className() + ".onFocusChanged", [&] { b->onFocusChanged(hasFocus); });
    }
}

void Scene::deliverInterfaceEvents(const std::vector<InterfaceEvent>& events) {
    forEachReadyBehaviour([&](Behaviour& b) {
        if (!b.receivesInterfaceEvents()) return;
        for (const InterfaceEvent& e : events) {
            // Checked before every event: a behaviour that hides itself on a press does not get
            // the drag and release that follow.
            if (!b.enabled() || b.object().destroying() || !b.object().activeInHierarchy()) return;
            guard(b.className() + ".onInterfaceEvent", [&] { b.onInterfaceEvent(e); });
        }
    });
}

void Scene::removeDestroyed() {
    if (!dirty_) return;
    dirty_ = false;
    for (const auto& o : objects_) {
        if (!o->destroying()) continue;
        SceneObject* p = o->parent();
        // A surviving parent would otherwise keep a dangling child pointer; a parent that goes too
        // needs no unlinking.
        if (p && !p->destroying()) {
            auto& siblings = p->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o.get()), siblings.end());
        }
    }
    // Gathered while the objects still own their components, as the lists must be pruned before
    // anything is freed.
    std::unordered_set<const Component*> gone;
    for (const auto& o : objects_)
        if (o->destroying())
            for (const auto& c : o->components()) gone.insert(c.get());
    std::erase_if(behaviours_, [&](Behaviour* b) { return gone.count(b) != 0; });
    std::erase_if(tickers_, [&](Component* c) { return gone.count(c) != 0; });
    // Free deepest first: walk backwards over creation order.
    for (std::size_t i = objects_.size(); i-- > 0;)
        if (objects_[i]->destroying()) objects_[i].reset();
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
}

// `target` must be another scene, as its list grows while this one is walked. The objects keep
// their addresses and their components' awoken and started flags, so nothing wakes or starts a
// second time.
void Scene::moveSurvivorsTo(Scene& target) {
    std::vector<SceneObject*> moving;
    for (const auto& o : objects_)
        if (!o->parent() && o->survivesLoads() && !o->destroying()) o->collectSubtree(moving);
    if (moving.empty()) return;
    for (auto& o : objects_) {
        if (std::find(moving.begin(), moving.end(), o.get()) == moving.end()) continue;
        o->scene_ = &target;
        target.objects_.push_back(std::move(o));
    }
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    std::unordered_set<const Component*> moved;
    for (SceneObject* o : moving)
        for (const auto& c : o->components()) moved.insert(c.get());
    for (Behaviour* b : behaviours_)
        if (moved.count(b)) target.behaviours_.push_back(b);
    for (Component* c : tickers_)
        if (moved.count(c)) target.tickers_.push_back(c);
    std::erase_if(behaviours_, [&](Behaviour* b) { return moved.count(b) != 0; });
    std::erase_if(tickers_, [&](Component* c) { return moved.count(c) != 0; });
}

} // namespace engine
