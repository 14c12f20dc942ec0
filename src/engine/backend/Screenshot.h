#pragma once
// Saves what the GL framebuffer holds now (call before the swap) as a PNG.

#include <ctime>
#include <string>

namespace engine::backend {

class Screenshot {
public:
    // False with `error` naming the file and the fault.
    static bool save(const std::string& path, int width, int height, std::string& error);
    // Saves into `folder` (made with its parents when missing) as a new file
    // named after the local time, baypark-2027-01-04-112233.png, with -2,
    // -3... when that name is taken: a file already there is never
    // overwritten. The path written, or empty with `error`.
    static std::string saveInFolder(const std::string& folder, int width, int height, std::string& error);
    // The file name for a moment of local time, counting from 1 (1 has no
    // number): only letters, digits, '-' and '.', so it is safe on every
    // file system and in every shell.
    static std::string fileName(const std::tm& local, int count);
};

} // namespace engine::backend
