#pragma once
// Shows and hides another element whenever this one is shown or hidden
// (the view button goes wherever the lessons take the camera button).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace content::ui {

class ShownTogether : public engine::Component {
public:
    engine::Ref<engine::SceneObject> partner;

    void onActiveChanged() override {
        if (auto* p = partner.tryGet()) p->setActive(object().activeSelf());
    }
};

} // namespace content::ui
