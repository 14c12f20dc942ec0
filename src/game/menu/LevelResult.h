#pragma once
// A level grid cell's account of the player's best at that level: its best
// stars (gold earned, dim missed) and a mark once the level has been
// completed. Read from the record each time the cell's grid is built.

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

class LevelResult : public engine::Behaviour {
public:
    LevelResult();

    int level = 0;
    engine::RefList<engine::Image> stars; // three
    engine::Ref<engine::SceneObject> starRow; // shown once a park with stars on record exists
    engine::Ref<engine::SceneObject> doneMark;
    engine::Color earned, missed;

    // Reads the record and shows what it holds.
    void refresh();

protected:
    void start() override;
};

} // namespace game
