#pragma once
// Saves what the GL framebuffer holds now (call before the swap) as a PNG.

#include <string>

namespace engine::backend {

class Screenshot {
public:
    // False with `error` naming the file and the fault.
    static bool save(const std::string& path, int width, int height, std::string& error);
};

} // namespace engine::backend
