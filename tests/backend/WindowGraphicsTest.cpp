// The Graphics setting in the real window (SDL's offscreen driver) over the
// real menu and a real save file: a first start measures the device and
// keeps a level; fingers on the settings card's LOW and HIGH change what
// the renderer is asked for at the next frame, and the file opened again
// holds the last choice.

#include "content/menu/GraphicsSetting.h"
#include "content/ui/UiKit.h"
#include "engine/backend/WindowLoop.h"
#include "engine/backend/render/RenderQuality.h"
#include "game/frontend/MenuFixture.h"
#include "sdk/store/SqliteStore.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::backend::GraphicsLevel;
using engine::backend::RenderQuality;

class WindowGraphics : public frontendtest::MenuFixture {
protected:
    // A finger down on the object's centre, a frame, up, a frame: through
    // the window's events and the interface's hit testing.
    void tap(engine::backend::WindowLoop& loop, const std::string& path) {
        const engine::Rect r = engine::Ui::rectOf(object(path));
        const float ppu = engine::Ui::pixelsPerUnit();
        const glm::vec2 at{(r.x + r.w * 0.5f) * ppu / 844.0f, (r.y + r.h * 0.5f) * ppu / 390.0f};
        for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 7;
            e.tfinger.x = at.x;
            e.tfinger.y = at.y;
            SDL_PushEvent(&e);
            ASSERT_TRUE(loop.frame()) << path;
        }
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop.frame());
    }

    testsupport::ScopedEnv driver_{"SDL_VIDEODRIVER", "offscreen"};
    testsupport::TempDir dir_{"graphics"};
};

TEST_F(WindowGraphics, TheSettingsRowSetsTheRendererAndTheSaveKeepsIt) {
    {
        sdk::SqliteStore save(dir_.path());
        platform::Services::setStore(&save);
        openMenu();
        engine::backend::WindowOptions o;
        o.vsync = false;
        o.width = 844;
        o.height = 390;
        content::menu::followGraphicsSetting(o);
        engine::backend::WindowLoop loop(*engine, o);
        ASSERT_TRUE(loop.start());
        ASSERT_TRUE(loop.frame());
        // A first start: the measured level is kept and used.
        GraphicsLevel measured{};
        ASSERT_TRUE(engine::backend::graphicsLevelOf(save.readInt("Graphics"), measured))
            << "read " << save.readInt("Graphics");
        const bool cheap = loop.quality().antiAliasing == engine::backend::AntiAliasing::Multisample;
        EXPECT_EQ(loop.quality(), RenderQuality::of(measured, cheap));

        tap(loop, "MainMenu/Buttons/Settings");
        ASSERT_TRUE(object("SettingsPanel").activeInHierarchy()) << "the settings card did not open";
        tap(loop, "SettingsPanel/Card/Graphics/Low");
        EXPECT_EQ(save.readInt("Graphics"), 1);
        EXPECT_EQ(loop.quality(), RenderQuality::of(GraphicsLevel::Low, cheap));
        EXPECT_LE(loop.sceneScale(), RenderQuality::of(GraphicsLevel::Low, cheap).maxScale);
        EXPECT_EQ(object("SettingsPanel/Card/Graphics/Low").get<engine::Image>()->color, content::ui::palette::green);

        tap(loop, "SettingsPanel/Card/Graphics/High");
        EXPECT_EQ(save.readInt("Graphics"), 3);
        EXPECT_EQ(loop.quality(), RenderQuality::of(GraphicsLevel::High, cheap));
        EXPECT_GE(loop.sceneScale(), 0.75f);
        EXPECT_EQ(object("SettingsPanel/Card/Graphics/Low").get<engine::Image>()->color, content::ui::palette::cardLight);
        loop.stop();
        platform::Services::setStore(&store);
    }
    sdk::SqliteStore again(dir_.path());
    EXPECT_EQ(again.readInt("Graphics"), 3);
}

} // namespace
