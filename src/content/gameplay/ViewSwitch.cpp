/*
 * Steps the camera through three views and keeps the choice as an integer in the player's record.
 * Both start() and next() set view_ first and then call apply(), which brings the camera and the
 * icon into line with it.
 */
#include "content/gameplay/ViewSwitch.h"

#include "engine/core/Guard.h"
#include "game/record/PlayerRecord.h"

namespace content::gameplay {

const char* ViewSwitch::symbolOf(View view) {
    switch (view) {
    case View::TopDown: return "view-top";
    case View::Driver: return "wheel";
    case View::Follow: break;
    }
    return "view-chase";
}

void ViewSwitch::start() {
    engine::guard("ViewSwitch.start", [&] {
        const std::int32_t stored = game::readInt(game::keys::CameraView);
        view_ = stored == 1 ? View::TopDown : stored == 2 ? View::Driver : View::Follow;
        apply();
    });
}

void ViewSwitch::next() {
    engine::guard("ViewSwitch.next", [&] {
        view_ = view_ == View::Follow ? View::TopDown : view_ == View::TopDown ? View::Driver : View::Follow;
        apply();
        // start() reads 1 as TopDown and 2 as Driver, so the enumerators must keep those numbers.
        game::writeInt(game::keys::CameraView, static_cast<std::int32_t>(view_));
    });
}

void ViewSwitch::apply() {
    if (auto* cam = camera.tryGet()) cam->setView(view_);
    if (auto* img = icon.tryGet()) img->symbol = symbolOf(view_);
}

} // namespace content::gameplay
