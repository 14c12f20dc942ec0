/*
 * Forwards each call to the current engine, so one must be running; loading requests go to its
 * scene manager.
 */
#include "engine/scene/Scenes.h"

#include "engine/core/Engine.h"

namespace engine {

void Scenes::load(int index) { Engine::current().scenes().load(index); }
std::shared_ptr<AsyncLoad> Scenes::loadAsync(int index) { return Engine::current().scenes().loadAsync(index); }
int Scenes::activeIndex() { return Engine::current().scenes().activeIndex(); }
Scene& Scenes::active() { return Engine::current().activeScene(); }

} // namespace engine
