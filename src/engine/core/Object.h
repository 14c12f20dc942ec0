#pragma once
// Base of everything a Ref can point at. The life token dies with the object,
// so every Ref to it reads empty from then on.

#include <memory>

namespace engine {

class Object {
public:
    Object() : token_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const void> lifeToken() const { return token_; }

private:
    std::shared_ptr<const void> token_;
};

} // namespace engine
