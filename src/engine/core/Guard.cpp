/*
 * Rethrows the exception being handled to read its text, so it must be called from inside a catch
 * block, and logs the result at debug level.
 */
#include "engine/core/Guard.h"

#include "engine/core/Log.h"

#include <exception>
#include <string>

namespace engine {

void reportDroppedFailure(std::string_view operation) {
    std::string why = "unknown failure";
    try {
        throw;
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
    }
    Log::debug(std::string(operation) + " stopped: " + why);
}

} // namespace engine
