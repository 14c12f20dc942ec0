#pragma once
// The gameplay scene's big buttons, on the shared button frame: a symbol
// pinned near the left edge and a caption sized to the button's height.

#include "content/ui/UiKit.h"

namespace content::gameplay {

// A rounded button with a caption and/or a symbol; onClick runs on release.
engine::SceneObject& button(engine::Scene& s, const std::string& name, engine::SceneObject* parent,
                            const ui::Place& p, engine::Color colour, const std::string& caption,
                            const std::string& symbolName, std::function<void()> onClick, float radius = 22);

} // namespace content::gameplay
