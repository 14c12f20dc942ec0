#pragma once
// On a hazard: after each counted hit, flashes the hazard's parts through a
// list of materials and then gives them all the first part's material.

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Sequence.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class HurdleBlinker : public engine::Behaviour {
public:
    HurdleBlinker();

    engine::RefList<engine::MeshRenderer> _hurdles; // filled at start
    std::vector<std::shared_ptr<engine::Material>> _materials;
    std::int32_t materialCount = 0;
    std::int32_t childCount = 0;
    std::shared_ptr<engine::Material> normalMat;

    void enableBlinking();
    void disableBlinking();
    engine::Sequence blinking();

protected:
    void start() override;
};

} // namespace game
