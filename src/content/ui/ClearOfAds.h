#pragma once
// Keeps an interface element off the ads and promotions on the screen: of
// the places it is given it takes the first where no shown ad lies under
// it (the first place when every one has an ad). The pad's button legend
// uses it, so it never covers a promotion card or a banner.

#include "content/ui/UiKit.h"
#include "engine/core/Behaviour.h"

#include <vector>

namespace content::ui {

class ClearOfAds : public engine::Behaviour {
public:
    explicit ClearOfAds(std::vector<Place> places) : places_(std::move(places)) {}

    void awake() override { apply(); }
    void lateUpdate() override { apply(); }

private:
    void apply();
    std::vector<Place> places_;
};

} // namespace content::ui
