#pragma once
// A node of a scene: name, tag, shown flag, parent and ordered children, a
// transform and components. Hiding an object hides its children.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    void setParent(SceneObject* parent);
    const std::vector<SceneObject*>& children() const { return children_; }
    // Finds a descendant by name, or by a path of names ("Panel/Buttons/Play").
    SceneObject* find(std::string_view path) const;
    // "Root/Panel/Button": the names from the scene root down to this object.
    std::string path() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <typename T, typename... Args>
    T& add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        attach(std::move(component));
        return added;
    }
    template <typename T>
    T* get() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getAll() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    // This object's first T, else the first in its descendants (depth first).
    template <typename T>
    T* getInChildren() const {
        if (T* t = get<T>()) return t;
        for (SceneObject* child : children_)
            if (T* t = child->getInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Scene& scene() const { return *scene_; }
    // Keeps this object (and its children) when another scene loads.
    void surviveLoads();
    bool survivesLoads() const { return survives_; }
    bool destroying() const { return destroying_; }

private:
    friend class Scene;
    friend void destroy(SceneObject& object);
    void attach(std::unique_ptr<Component> component);
    void collectSubtree(std::vector<SceneObject*>& out);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool survives_ = false;
    bool destroying_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Destroys the object and its children at the end of the frame. Until then
// it stays in place; it never starts.
void destroy(SceneObject& object);

} // namespace engine
