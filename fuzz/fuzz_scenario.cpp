// Any bytes as a scenario script, played against a small real engine: a
// screen with a button, a hidden panel and a second scene. The script runs
// or is refused with a message; nothing crashes.
//
// The harness bounds what a script may ask of the clock (every number at
// most 20) so one input stays quick, and refuses a dump into a file (it
// would write wherever the input says).
#include "engine/loop/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "platform/KeyValueStore.h"
#include "runner/ScenarioRunner.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

namespace {

class Store final : public platform::KeyValueStore {
public:
    std::int32_t readInt(std::string_view key) const override {
        auto it = values_.find(std::string(key));
        return it == values_.end() ? 0 : it->second;
    }
    void writeInt(std::string_view key, std::int32_t value) override { values_[std::string(key)] = value; }

private:
    std::map<std::string, std::int32_t> values_;
};

void screen(engine::Scene& s) {
    auto& canvas = s.create("Canvas");
    canvas.add<engine::UiRect>().stretch();
    auto& button = s.create("Go", &canvas);
    button.add<engine::UiRect>().position = {-300, 0};
    button.add<engine::Image>();
    auto& label = s.create("Label", &canvas).add<engine::Text>();
    label.text = "0";
    button.add<engine::Button>().onClick.push_back([&label] { label.text += "1"; });
    s.create("Hidden", &canvas).setActive(false);
}

// True when every word that reads as a number is at most 20 (and finite).
bool bounded(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '"')) ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\n' && text[j] != '"') ++j;
        if (j > i) {
            double v = 0;
            auto r = std::from_chars(text.data() + i, text.data() + j, v);
            if (r.ec == std::errc::result_out_of_range) return false;
            if (r.ec == std::errc() && !(std::fabs(v) <= 20)) return false;
        }
        i = j;
    }
    return true;
}

// True when a "dump" is followed by anything but blanks on its line.
bool dumpsIntoAFile(std::string_view text) {
    for (std::size_t at = text.find("dump"); at != std::string_view::npos; at = text.find("dump", at + 4)) {
        for (std::size_t i = at + 4; i < text.size() && text[i] != '\n'; ++i)
            if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r') return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size > 4096 || !bounded(text)) return -1;
    if (dumpsIntoAFile(text)) return -1;
    engine::Ui::reset();
    engine::Notices::clear();
    engine::Engine engine;
    engine.scenes().registerScene(0, "screen", screen);
    engine.scenes().registerScene(1, "other", screen);
    engine.scenes().loadNow(0);
    Store store;
    std::ostringstream out;
    runner::ScenarioRunner r(engine, &store, out);
    r.runText(text, "fuzz.scn");
    return 0;
}
