#pragma once
// A weak reference to a scene object or component. It reads empty once its
// target is destroyed; using an empty one throws MissingReference.

#include "engine/core/MissingReference.h"
#include "engine/core/Object.h"

#include <memory>
#include <typeinfo>

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) token_ = static_cast<const Object*>(target)->lifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <typename U>
    Ref(const Ref<U>& other) : Ref(other.tryGet()) {}

    bool alive() const { return target_ != nullptr && !token_.expired(); }
    explicit operator bool() const { return alive(); }

    T* get() const {
        if (!alive()) throw MissingReference(std::string("missing reference to ") + typeid(T).name());
        return target_;
    }
    T* tryGet() const noexcept { return alive() ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    void reset() {
        target_ = nullptr;
        token_.reset();
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.tryGet() == b.tryGet(); }
    friend bool operator==(const Ref& a, const T* b) { return a.tryGet() == b; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const void> token_;
};

} // namespace engine
