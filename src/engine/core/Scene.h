#pragma once
// The objects of one loaded scene, in creation order.

#include "engine/core/SceneObject.h"

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Behaviour;
struct InterfaceEvent;

// Builds the objects of a template under the given root.
using Prefab = std::function<void(SceneObject& root)>;

class Scene {
public:
    Scene(int index, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int index() const { return index_; }
    const std::string& name() const { return name_; }

    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // A copy of a template made during play: the whole copy is built first,
    // then it wakes at once; it starts on a later frame.
    SceneObject& instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                             std::string name = "Copy", SceneObject* parent = nullptr);

    // By path from a root ("Canvas/Pause/Resume") or, failing that, the first
    // object of that name anywhere.
    SceneObject* find(std::string_view pathOrName) const;
    std::vector<SceneObject*> roots() const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    std::size_t objectCount() const { return objects_.size(); }

    // --- used by the engine ---
    bool live() const { return live_; }
    void activate();                 // makes it live and wakes what is shown
    void runStarts();                // starts what is ready (snapshot: later additions wait a frame)
    void runUpdates();
    void runLateUpdates();
    void runTicks(double gameDelta, double realDelta);
    // To every awake, enabled behaviour on a shown object, started or not.
    void broadcastFocus(bool hasFocus);
    void deliverInterfaceEvents(const std::vector<InterfaceEvent>& events);
    void removeDestroyed();          // end of frame
    // Moves every root marked to survive into `target`.
    void moveSurvivorsTo(Scene& target);
    bool wakeSuspended() const { return suspendWake_ > 0; }
    void wakeSubtree(SceneObject& root);
    void registerComponent(Component& component);
    void markDirty() { dirty_ = true; }

private:
    template <typename F>
    void forEachReadyBehaviour(F&& f);
    SceneObject& adopt(std::unique_ptr<SceneObject> object);

    int index_;
    std::string name_;
    bool live_ = false;
    bool dirty_ = false;
    int suspendWake_ = 0;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Component*> tickers_;
};

} // namespace engine
