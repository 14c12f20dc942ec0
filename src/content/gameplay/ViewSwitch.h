#pragma once
// The view button beside the camera button: the follow camera (whose views
// the camera button and the gears set), straight down from above, and the
// driver's seat, in turn. The choice is the player's and kept in the record
// ("CameraView"), so it holds across gear changes, retries and levels; an
// unknown stored value is the follow camera.

#include "drive/FollowCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace content::gameplay {

class ViewSwitch : public engine::Behaviour {
public:
    using View = drive::FollowCamera::View;

    engine::Ref<drive::FollowCamera> camera;
    engine::Ref<engine::Image> icon; // the button's picture names the view in use

    // The button: the next view, stored.
    void next();
    View view() const { return view_; }
    // The button's picture for each view.
    static const char* symbolOf(View view);

protected:
    void start() override;

private:
    void apply();
    View view_ = View::Follow;
};

} // namespace content::gameplay
