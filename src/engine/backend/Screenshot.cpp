/*
 * Reads the current framebuffer back, flips it and writes it as a PNG, either to a given path or
 * under a free name in a folder. saveInFolder picks the name with fileName and leaves the work to
 * save. Both need a current GL context, and failures come back as text in error, which success
 * leaves untouched.
 */
#include "engine/backend/Screenshot.h"

#include <GLES3/gl3.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stb/stb_image_write.h>
#include <vector>

namespace engine::backend {

bool Screenshot::save(const std::string& path, int width, int height, std::string& error) {
    if (path.empty()) {
        error = "screenshot: no file name given";
        return false;
    }
    if (width <= 0 || height <= 0) {
        error = "screenshot " + path + ": the window has no pixels (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        return false;
    }
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<unsigned char> pixels(w * h * 4);
    // Without row padding the pixels lie exactly as the index sums below expect, width * 4 bytes
    // to a row. The setting stays in the GL context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(e));
        error = "screenshot " + path + ": reading the frame failed (GL error " + code + ")";
        return false;
    }
    // GL rows run bottom up; PNG rows top down. The window has no alpha to keep.
    std::vector<unsigned char> rgb(w * h * 3);
    for (std::size_t y = 0; y < h; ++y) {
        // With three rows, output row 0 takes GL row 2 and output row 2 takes GL row 0.
        const unsigned char* src = pixels.data() + (h - 1 - y) * w * 4;
        unsigned char* dst = rgb.data() + y * w * 3;
        for (std::size_t x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    // Check the folder first: stb only says that writing failed.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        // Opening for writing already creates or empties the file, and errno then names the reason
        // if it fails.
        std::fclose(f);
    } else {
        error = "screenshot " + path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "screenshot " + path + ": writing the PNG failed";
        return false;
    }
    return true;
}

std::string Screenshot::fileName(const std::tm& local, int count) {
    char stamp[64];
    // tm counts years from 1900 and months from 0, so 127 and 0 become 2027 and 01.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return "baypark-" + std::string(stamp) + (count > 1 ? "-" + std::to_string(count) : "") + ".png";
}

std::string Screenshot::saveInFolder(const std::string& folder, int width, int height, std::string& error) {
    namespace fs = std::filesystem;
    if (folder.empty()) {
        error = "screenshot: no pictures folder to save into (no home folder?)";
        return {};
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        error = "screenshot: the folder " + folder + " cannot be made (" + (ec ? ec.message() : "not a folder") + ")";
        return {};
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The time is taken once, so every name tried below has the same stamp and only the number
    // changes.
    localtime_r(&now, &local);
    for (int count = 1; count < 1000; ++count) {
        const fs::path path = fs::path(folder) / fileName(local, count);
        // symlink_status looks at a link itself, so a link to a missing target also counts as
        // taken.
        if (fs::exists(fs::symlink_status(path, ec))) continue;
        // A failed write ends the search, as error already tells why.
        if (!save(path.string(), width, height, error)) return {};
        return path.string();
    }
    error = "screenshot: " + folder + " already holds 999 pictures of this second";
    return {};
}

} // namespace engine::backend
