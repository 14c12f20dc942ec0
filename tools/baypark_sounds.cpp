// baypark_sounds FOLDER [NAME...]: writes every clip the game plays into
// FOLDER as <name>.wav, replacing what is there. The build runs it into
// <build>/sounds and passes the clip names it expects, so a clip added to
// the synthesiser but not to the build (or the other way) stops the build.

#include "engine/backend/audio/Synth.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using engine::backend::Synth;
    if (argc < 2) {
        std::cerr << "usage: baypark_sounds FOLDER [NAME...]\n";
        return 2;
    }
    if (argc > 2) {
        std::vector<std::string> expected(argv + 2, argv + argc);
        std::vector<std::string> made = Synth::names();
        std::sort(expected.begin(), expected.end());
        std::sort(made.begin(), made.end());
        if (expected != made) {
            std::cerr << "baypark_sounds: the build expects the clips";
            for (const auto& n : expected) std::cerr << ' ' << n;
            std::cerr << " but the synthesiser makes";
            for (const auto& n : made) std::cerr << ' ' << n;
            std::cerr << '\n';
            return 1;
        }
    }
    const std::filesystem::path folder = argv[1];
    try {
        std::filesystem::create_directories(folder);
        for (const auto& name : Synth::names()) Synth::writeWav(Synth::render(name), folder / (name + ".wav"));
    } catch (const std::exception& e) {
        std::cerr << "baypark_sounds: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
