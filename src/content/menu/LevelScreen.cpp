// The level grids of the four modes, in pages, and the loading panel.

#include "content/levels/LevelLibrary.h"
#include "content/levels/LevelMap.h"
#include "content/menu/MenuBuild.h"
#include "content/menu/MenuButton.h"
#include "content/ui/FitWidth.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sketch.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/menu/LevelResult.h"
#include "game/menu/MainManager.h"

#include <map>
#include <memory>

namespace content::menu {

using namespace content::ui;

namespace {

constexpr int kColumns = 5;

struct Grid {
    const char* name;
    const char* title;
    engine::Color colour;
};

// A level's map and the pictogram of its kind of parking, drawn from one
// reading of its file the first time either is shown (a page of the grid
// that is never opened reads nothing), and held while the menu shows them:
// a cell's two maps (on the button and under the padlock) share the lists.
constexpr glm::vec2 kMapSize{128, 92};

using Shapes = engine::Sketch::Shapes;

struct LevelPicture {
    Shapes map, kind;
};

std::shared_ptr<const LevelPicture> pictureOf(int level) {
    static std::map<int, std::weak_ptr<const LevelPicture>> held;
    if (auto pic = held[level].lock()) return pic;
    auto pic = std::make_shared<LevelPicture>();
    // A file spoilt since the start-up check leaves the map empty; the
    // notice board names it.
    if (const auto data = LevelLibrary::shipped().find(level))
        *pic = {levelMapShapes(*data, kMapSize.x / kMapSize.y), bayKindIcon(bayKind(*data))};
    held[level] = pic;
    return pic;
}

void sketch(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p, int level,
            Shapes LevelPicture::*part) {
    group(s, name, parent, p).add<engine::Sketch>().makeOnFirstUse([level, part]() -> std::shared_ptr<const Shapes> {
        const auto pic = pictureOf(level);
        return {pic, &(pic.get()->*part)};
    });
}

// The map over the top of the cell; below it the number and the kind's
// pictogram.
void levelPicture(engine::Scene& s, engine::SceneObject& on, int level, float alpha) {
    auto& map = card(s, "Map", &on, {{0.5f, 0}, {0, 6}, kMapSize}, {0.13f, 0.15f, 0.19f, 1}, 20);
    map.get<engine::UiRect>()->alpha = alpha;
    sketch(s, "Course", &map, {{0.5f, 0.5f}, {0, 0}, kMapSize}, level, &LevelPicture::map);
    label(s, "Number", &on, {{0, 1}, {8, -3}, {56, 36}}, std::to_string(level), 28, palette::white, true);
    sketch(s, "Kind", &on, {{1, 1}, {-10, -3}, {38, 38}}, level, &LevelPicture::kind);
}

// Over the map's top corners: a tick once the level is completed, and the
// best stars of one park.
void bestResult(engine::Scene& s, engine::SceneObject& on, int level) {
    auto& result = on.add<game::LevelResult>();
    result.level = level;
    result.earned = palette::gold;
    result.missed = {1, 1, 1, 0.35f};
    auto& done = card(s, "Done", &on, {{0, 0}, {10, 10}, {28, 28}}, palette::green, 14);
    picture(s, "Tick", &done, {{0.5f, 0.5f}, {0, 0}, {22, 22}}, "check", palette::white);
    done.setActive(false);
    result.doneMark = done;
    auto& row = card(s, "BestStars", &on, {{1, 0}, {-8, 8}, {84, 30}}, {0, 0, 0, 0.55f}, 15);
    for (int i = 0; i < 3; ++i)
        result.stars.push_back(picture(s, "Star" + std::to_string(i + 1), &row, {{0.5f, 0.5f}, {(i - 1) * 25.0f, 0}, {24, 24}},
                                       "star-empty", result.missed));
    row.setActive(false);
    result.starRow = row;
}

void levelCell(MenuBuild& b, engine::SceneObject& page, int level, int slot, engine::Color colour) {
    engine::Scene& s = b.scene;
    game::MainManager& m = b.manager;
    const int col = slot % kColumns, row = slot / kColumns;
    auto& cell = group(s, "Level" + std::to_string(level), &page,
                       {{0.5f, 0.5f}, {-2.0f * 170 + 170.0f * static_cast<float>(col), -85.0f + 170.0f * static_cast<float>(row)}, {140, 140}});

    auto& glow = card(s, "Highlight", &cell, {{0.5f, 0.5f}, {0, 0}, {160, 160}}, palette::gold, 40);
    pulse(glow, 0.95f, 1.06f, 0.4f, 1.0f, 0.6f);
    glow.setActive(false);
    m.levelEffects.push_back(glow);

    // A missing or broken file: the cell keeps its number alone.
    const bool hasFile = LevelLibrary::shipped().entry(level) != nullptr;
    if (level > 1) {
        auto& lock = panel(s, "Lock", &cell, {{0.5f, 0.5f}, {0, 0}, {140, 140}}, palette::cardLight, 32);
        if (hasFile) {
            // What lies ahead, faded under the padlock.
            levelPicture(s, lock, level, 0.4f);
            picture(s, "Padlock", &lock, {{0.5f, 0.5f}, {0, -18}, {48, 48}}, "lock", palette::white);
        } else {
            picture(s, "Padlock", &lock, {{0.5f, 0.5f}, {0, -10}, {64, 64}}, "lock", palette::muted);
            label(s, "Number", &lock, {{0.5f, 1}, {0, -8}, {120, 30}}, std::to_string(level), 22, palette::muted, true);
        }
        m.levelLocks.push_back(lock);
    }

    game::MainManager* mm = &m;
    auto& btn = button(s, "Button", &cell, {{0.5f, 0.5f}, {0, 0}, {140, 140}}, colour, hasFile ? "" : std::to_string(level),
                       "", [mm, level] { mm->SelectLevel(level); }, 32, 52);
    if (hasFile) {
        levelPicture(s, btn, level, 1.0f);
        bestResult(s, btn, level);
    }
    btn.setActive(level == 1);
    // A level whose file cannot be used stays in its place, greyed out and
    // marked; the notice board says what is wrong with the file.
    if (const std::string why = LevelLibrary::shipped().whyMissing(level); !why.empty()) {
        btn.get<engine::Button>()->interactable = false;
        label(s, "Unavailable", &btn, {{0.5f, 1}, {0, -12}, {136, 24}}, "UNAVAILABLE", 17, palette::white, true);
    }
    m.levelBtns.push_back(btn);
}

void buildGrid(MenuBuild& b, engine::SceneObject& screen, const Grid& g, int first, int count,
               engine::RefList<engine::SceneObject>& pages) {
    engine::Scene& s = b.scene;
    auto& grid = fill(s, g.name, &screen);
    grid.setActive(false);
    b.manager.LevelSelectionObjs.push_back(grid);
    label(s, "Title", &grid, {{0.5f, 0}, {0, 52}, {700, 56}}, g.title, 42, palette::white, true);
    label(s, "Range", &grid, {{0.5f, 0}, {0, 96}, {700, 30}},
          "LEVELS " + std::to_string(first) + " - " + std::to_string(first + count - 1), 22, palette::muted);
    const int pageCount = (count + kLevelsPerPage - 1) / kLevelsPerPage;
    for (int p = 0; p < pageCount; ++p) {
        auto& page = group(s, "Page" + std::to_string(p + 1), &grid, {{0.5f, 0.5f}, {0, 20}, {860, 340}});
        // The page arrows keep their place at the screen's sides.
        auto& fit = page.add<FitWidth>();
        fit.width = 860;
        fit.reserve = 2 * (40 + 84 + 16);
        page.setActive(p == 0);
        pages.push_back(page);
        for (int k = 0; k < kLevelsPerPage; ++k) {
            const int level = first + p * kLevelsPerPage + k;
            if (level >= first + count) break;
            levelCell(b, page, level, k, g.colour);
        }
    }
}

} // namespace

void buildLevelSelection(MenuBuild& b) {
    engine::Scene& s = b.scene;
    game::MainManager& m = b.manager;
    auto& screen = fill(s, "LevelSelection", &b.canvas);
    screen.add<engine::Image>().color = palette::night;
    screen.setActive(false);
    m.LevelSelectionObjs.push_back(screen); // [0]
    m.LevelSelectionObjs.push_back(nullptr); // [1], the loading panel, set with it

    asBack(roundButton(s, "Back", &screen, {{0, 0}, {24, 22}, {68, 68}}, palette::cardLight, "arrow-left",
                b.command("LSBACK")));

    const LevelBands& n = b.bands;
    buildGrid(b, screen, {"ClassicGrid", "CLASSIC", palette::green}, 1, n.classic, m.mode1LevelPanel);
    buildGrid(b, screen, {"ModernGrid", "MODERN", palette::blue}, n.classic + 1, n.modern, m.mode2LevelPanel);
    buildGrid(b, screen, {"HurdlesGrid", "CONE HURDLES", palette::orange}, n.classic + n.modern + 1, n.coneHurdles,
              m.mode3LevelPanel);
    buildGrid(b, screen, {"ChallengeGrid", "CHALLENGE", palette::purple}, n.classic + n.modern + n.coneHurdles + 1,
              n.challenge, m.mode4LevelPanel);

    m.levelPreviousBtn = roundButton(s, "PreviousPage", &screen, {{0, 0.5f}, {40, 20}, {84, 84}}, palette::cardLight,
                                     "arrow-left", b.command("PreviousLevelPanel"));
    m.levelNextBtn = roundButton(s, "NextPage", &screen, {{1, 0.5f}, {-40, 20}, {84, 84}}, palette::cardLight,
                                 "arrow-right", b.command("NextLevelPanel"));

    buildPromoArea(b, "LevelAds", &screen, {0.5f, 1}, {0, -22}, m.levelAds);
}

void buildLoadingPanel(MenuBuild& b) {
    engine::Scene& s = b.scene;
    auto& panel = shade(s, "LoadingPanel", &b.canvas, palette::night);
    panel.setActive(false);
    b.manager.LevelSelectionObjs[1] = panel;

    auto& sign = card(s, "Sign", &panel, {{0.5f, 0.5f}, {0, -90}, {150, 150}}, palette::blue, 26);
    sign.get<engine::Image>()->outline = palette::white;
    label(s, "P", &sign, {{0.5f, 0.5f}, {0, 0}, {150, 150}}, "P", 110, palette::white, true);
    pulse(sign, 0.92f, 1.06f, 1.0f, 1.0f, 0.6f);
    auto& wheel = picture(s, "Wheel", &panel, {{0.5f, 0.5f}, {0, 60}, {64, 64}}, "wheel", palette::orange);
    pulse(wheel.object(), 1.0f, 1.0f, 0.3f, 1.0f, 0.45f);
    label(s, "Text", &panel, {{0.5f, 0.5f}, {0, 130}, {600, 50}}, "LOADING...", 38, palette::white, true);
    label(s, "Tip", &panel, {{0.5f, 1}, {0, -60}, {900, 40}},
          "Tip: stop fully inside the bay - touching a cone or a barrier costs a hit.", 22, palette::muted);
}

} // namespace content::menu
