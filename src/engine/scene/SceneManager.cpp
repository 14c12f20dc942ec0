/*
 * Swaps whole scenes at the end of a frame. load and loadAsync only note a request; endOfFrame
 * acts on it, taking a plain load before queued work and queued work before a background build.
 * Both routes end in switchTo, which replaces the active scene.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"

#include <stdexcept>

namespace engine {

namespace {
SceneManager* attachedScenes = nullptr;
}

void SceneManager::attach(SceneManager* scenes) { attachedScenes = scenes; }
SceneManager* SceneManager::attached() { return attachedScenes; }

SceneManager::~SceneManager() {
    staged_.reset();
    active_.reset();
}

void SceneManager::registerScene(int index, std::string name, SceneBuilder builder) {
    // Registering a number again replaces the whole entry and puts its minimum load time back to
    // 0, so setMinimumLoadTime comes after this.
    scenes_[index] = Entry{std::move(name), std::move(builder)};
}

void SceneManager::setMinimumLoadTime(int index, double realSeconds) {
    scenes_.at(index).minimumLoadNs = Clock::toNs(realSeconds);
}

std::unique_ptr<Scene> SceneManager::build(int index) {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) throw std::out_of_range("no scene number " + std::to_string(index) + " is registered");
    auto scene = std::make_unique<Scene>(index, it->second.name);
    // A builder that throws does not stop the load: the scene is returned with whatever was built
    // so far.
    if (!guard("building scene " + it->second.name, [&] { it->second.builder(*scene); }))
        Log::error("scene " + it->second.name + " was not built completely");
    return scene;
}

void SceneManager::load(int index) {
    if (!has(index)) throw std::out_of_range("no scene number " + std::to_string(index) + " is registered");
    pendingLoad_ = index;
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(int index) {
    if (!has(index)) throw std::out_of_range("no scene number " + std::to_string(index) + " is registered");
    async_ = std::make_shared<AsyncLoad>();
    async_->index_ = index;
    staged_.reset();
    return async_;
}

void SceneManager::addLoadWork(std::string name, std::function<bool()> slice) {
    loadWork_.push_back({std::move(name), std::move(slice)});
}

void SceneManager::loadNow(int index) { switchTo(build(index)); }

void SceneManager::switchTo(std::unique_ptr<Scene> next) {
    if (active_) {
        // Survivors leave first, or they would be destroyed with the old scene.
        active_->moveSurvivorsTo(survivors_);
        active_.reset();
    }
    active_ = std::move(next);
    active_->activate();
    // A load finished behind the boot splash, in the background.
    if (!focus_) active_->broadcastFocus(false);
}

void SceneManager::endOfFrame() {
    const std::int64_t now = clock_.realNs();
    if (pendingLoad_ >= 0) {
        // Cleared before the switch, so that a load requested while the new scene is built or
        // activated is kept for the next call.
        const int index = std::exchange(pendingLoad_, -1);
        async_.reset();
        staged_.reset();
        switchTo(build(index));
        return;
    }
    if (!loadWork_.empty()) {
        bool finished = true;
        if (!guard(loadWork_.front().name, [&] { finished = loadWork_.front().slice(); }))
            Log::error(loadWork_.front().name + " stopped; loading goes on without it");
        if (finished) loadWork_.erase(loadWork_.begin());
        return;
    }
    if (!async_) return;
    if (!async_->loaded_ && !staged_) {
        staged_ = build(async_->index_);
        // Counted from before the build, so building time is part of the minimum: begun at 10 s
        // with a minimum of 2 s, the scene counts as loaded from about 12 s.
        stagedReadyNs_ = now + scenes_.at(async_->index_).minimumLoadNs;
    }
    if (!async_->loaded_ && Scheduler::due(now, stagedReadyNs_)) async_->loaded_ = true;
    if (async_->loaded_ && async_->allowSceneActivation) {
        async_->activated_ = true;
        // Dropped before the switch, so that a loadAsync made during activation is not wiped.
        async_.reset();
        switchTo(std::move(staged_));
    }
}

} // namespace engine
