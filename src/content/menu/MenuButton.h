#pragma once
// The menu's buttons, on the shared button frame: a caption and/or a
// picture (picture left of the caption when both are given).

#include "content/ui/UiKit.h"

namespace content::menu {

// A rounded button with a caption and/or a picture; onClick runs on release.
engine::SceneObject& button(engine::Scene& s, const std::string& name, engine::SceneObject* parent,
                            const ui::Place& p, engine::Color colour, const std::string& caption,
                            const std::string& symbol, std::function<void()> onClick, float radius = 22,
                            float fontSize = 28);
// A round button with a picture only.
engine::SceneObject& roundButton(engine::Scene& s, const std::string& name, engine::SceneObject* parent,
                                 const ui::Place& p, engine::Color colour, const std::string& symbol,
                                 std::function<void()> onClick);

} // namespace content::menu
