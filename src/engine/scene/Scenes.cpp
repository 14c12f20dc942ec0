/*
 * Forwards each call to the attached SceneManager, looked up afresh every time, and throws
 * std::logic_error when none is attached.
 */
#include "engine/scene/Scenes.h"

#include "engine/scene/SceneManager.h"

#include <stdexcept>

namespace engine {

namespace {
SceneManager& scenes() {
    SceneManager* s = SceneManager::attached();
    if (!s) throw std::logic_error("no engine is running");
    return *s;
}
} // namespace

void Scenes::load(int index) { scenes().load(index); }
std::shared_ptr<AsyncLoad> Scenes::loadAsync(int index) { return scenes().loadAsync(index); }
void Scenes::addLoadWork(std::string name, std::function<bool()> slice) {
    scenes().addLoadWork(std::move(name), std::move(slice));
}
int Scenes::activeIndex() { return scenes().activeIndex(); }
Scene& Scenes::active() {
    // With no scene loaded this throws, as a reference cannot be empty, while activeIndex answers
    // -1.
    if (Scene* s = scenes().active()) return *s;
    throw std::logic_error("no scene is loaded");
}

} // namespace engine
