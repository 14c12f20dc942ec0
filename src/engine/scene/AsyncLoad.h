#pragma once
// A scene loading in the background. With allowSceneActivation false the
// loaded scene waits; once allowed it takes over as soon as loading is done.

namespace engine {

class AsyncLoad {
public:
    bool allowSceneActivation = true;

    bool isDone() const { return activated_; }
    bool loaded() const { return loaded_; }
    // 0..0.9 while loading, 0.9 when loaded and held, 1 once active.
    float progress() const { return activated_ ? 1.0f : loaded_ ? 0.9f : 0.0f; }
    int sceneIndex() const { return index_; }

private:
    friend class SceneManager;
    int index_ = -1;
    bool loaded_ = false;
    bool activated_ = false;
};

} // namespace engine
