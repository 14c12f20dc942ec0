// The main menu's title at every phone size: no scenery of the menu's lot
// stands in the title's rectangle, seen through the menu camera, and the
// tagline reads against what lies behind it, whatever the sky or ground.
// Held upright, the phone shows the card that asks to turn it instead.

#include "engine/backend/render/CameraView.h"
#include "game/frontend/MenuFixture.h"

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::Rect;
using engine::Ui;

struct Size {
    int width, height;
};
const Size kSizes[] = {{844, 390}, {390, 844}, {1280, 720}, {640, 360}};

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The screen box of a renderer's unit cube in reference units; empty when
// any corner is behind the eye (nothing upright behind the camera counts).
bool screenBox(const engine::backend::CameraView& view, const engine::MeshRenderer& r, Rect& box) {
    const glm::mat4 model = glm::scale(glm::translate(r.object().transform().worldMatrix(), r.offset), r.size);
    const Rect screen = Ui::screen();
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 p = view.projection * view.view * model *
                            glm::vec4(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1);
        if (p.w <= 1e-3f) return false;
        const glm::vec2 ndc = glm::vec2(p) / p.w;
        const glm::vec2 at{(ndc.x * 0.5f + 0.5f) * screen.w, (0.5f - ndc.y * 0.5f) * screen.h};
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
    }
    box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

double luminance(glm::vec3 c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contrast(glm::vec3 a, glm::vec3 b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class MenuTitleAreaTest : public frontendtest::MenuFixture {};

TEST_F(MenuTitleAreaTest, NoSceneryStandsInTheTitleAndTheTaglineReadsAtEveryPhoneSize) {
    for (const Size& size : kSizes) {
        const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
        Ui::setScreenPixels(size.width, size.height);
        openMenu();
        clock->runGame(1.0);
        engine::SceneObject& title = object("MainMenu/Title");
        ASSERT_TRUE(title.activeInHierarchy()) << at;
        if (size.height > size.width) {
            // Upright, the card that asks to turn the phone covers the menu.
            EXPECT_TRUE(object("TurnPhoneCard").activeInHierarchy()) << at;
            engine->scenes().load(2);
            clock->frames(2);
            continue;
        }
        Rect area{1e30f, 1e30f, 0, 0};
        glm::vec2 far(-1e30f);
        for (const char* part : {"Sign", "Name", "Tagline"}) {
            const Rect r = Ui::rectOf(object(std::string("MainMenu/Title/") + part));
            area.x = std::min(area.x, r.x);
            area.y = std::min(area.y, r.y);
            far = glm::max(far, glm::vec2(r.x + r.w, r.y + r.h));
        }
        area.w = far.x - area.x;
        area.h = far.y - area.y;

        const Rect screen = Ui::screen();
        const auto view = engine::backend::CameraView::of(engine::backend::CameraView::pick(*engine), screen.w / screen.h);
        for (const auto& o : scene().objects()) {
            if (!o->activeInHierarchy()) continue;
            const auto* r = o->get<engine::MeshRenderer>();
            if (!r || !r->enabled() || r->mesh == engine::MeshKind::Plane) continue; // the ground lies under everything
            Rect box;
            if (screenBox(view, *r, box))
                EXPECT_FALSE(overlaps(box, area)) << at << ": " << o->name() << " stands in the title (" << box.x << ","
                                                  << box.y << " " << box.w << "x" << box.h << ")";
        }

        // The tagline against the panel behind it, the panel seen over the
        // brightest sky and the darkest ground the scene could put there.
        auto& tagline = object("MainMenu/Title/Tagline");
        const auto* text = tagline.get<engine::Text>();
        const Rect t = Ui::rectOf(tagline);
        const engine::Image* backing = nullptr;
        for (const engine::UiElement& e : Ui::shownElements()) {
            if (e.object == &tagline) break;
            const Rect r = e.rect;
            if (const auto* image = e.object->get<engine::Image>();
                image && image->symbol.empty() && r.x <= t.x && r.y <= t.y && r.x + r.w >= t.x + t.w && r.y + r.h >= t.y + t.h)
                backing = image;
        }
        ASSERT_NE(backing, nullptr) << at << ": the tagline stands on the bare scene";
        const glm::vec3 ink(text->color.r, text->color.g, text->color.b);
        const glm::vec3 panel(backing->color.r, backing->color.g, backing->color.b);
        for (glm::vec3 behind : {glm::vec3(1.0f), glm::vec3(0.0f)}) {
            const glm::vec3 seen = glm::mix(behind, panel, backing->color.a);
            EXPECT_GE(contrast(ink, seen), 4.5) << at << ": the tagline over " << behind.x;
        }
        EXPECT_GE(text->fontSize * Ui::pixelsPerUnit(), 11.0f) << at << ": the tagline is too small to read";
        engine->scenes().load(2);
        clock->frames(2);
    }
}

} // namespace
