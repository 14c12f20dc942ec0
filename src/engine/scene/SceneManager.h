#pragma once
// Scenes registered by number, each with a builder. Loading replaces the
// current scene at the end of the frame; objects marked to survive stay.

#include "engine/scene/AsyncLoad.h"
#include "engine/core/Scene.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Clock;

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    // `survivors` receives the objects that outlive a load; `clock` times
    // the minimum load times.
    SceneManager(Scene& survivors, const Clock& clock) : survivors_(survivors), clock_(clock) {}
    ~SceneManager();

    void registerScene(int index, std::string name, SceneBuilder builder);
    bool has(int index) const { return scenes_.count(index) != 0; }

    // Replaces the current scene at the end of this frame.
    void load(int index);
    // Builds the scene at the end of this frame and holds it until allowed.
    std::shared_ptr<AsyncLoad> loadAsync(int index);
    // Replaces the current scene now (start-up and tests).
    void loadNow(int index);
    // Makes loading of a scene take at least this long in real time, to
    // show what a slow device does.
    void setMinimumLoadTime(int index, double realSeconds);
    // Work a background load waits for, done a slice at the end of each
    // frame (one frame's slice of the first work, answering true when it is
    // finished) so that no frame holds it all; a scene loaded in the
    // background is built once every such work is finished. A load that
    // replaces the scene at once does not wait. A slice that throws is
    // logged and that work dropped.
    void addLoadWork(std::string name, std::function<bool()> slice);

    Scene* active() { return active_.get(); }
    int activeIndex() const { return active_ ? active_->index() : -1; }

    void endOfFrame(); // called by the engine

    // Whether the game has focus: a scene that takes over without it hears
    // onFocusChanged(false) once its wake-ups are done. Set by the engine.
    void setFocus(bool hasFocus) { focus_ = hasFocus; }

    // Calls f(scene) for the survivors' scene, then the loaded one.
    template <typename F>
    void forEachLiveScene(F&& f) {
        f(survivors_);
        if (active_) f(*active_);
    }

    // The running engine's scenes (set by the engine), or nothing.
    static void attach(SceneManager* scenes);
    static SceneManager* attached();

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
        std::int64_t minimumLoadNs = 0;
    };
    std::unique_ptr<Scene> build(int index);
    void switchTo(std::unique_ptr<Scene> next);

    Scene& survivors_;
    const Clock& clock_;
    bool focus_ = true;
    std::map<int, Entry> scenes_;
    std::unique_ptr<Scene> active_;
    int pendingLoad_ = -1;
    std::shared_ptr<AsyncLoad> async_;
    std::unique_ptr<Scene> staged_;
    std::int64_t stagedReadyNs_ = 0;
    struct Work {
        std::string name;
        std::function<bool()> slice;
    };
    std::vector<Work> loadWork_;
};

} // namespace engine
