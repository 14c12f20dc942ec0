// Any bytes as a car tuning file and as a car catalog: a value or the
// reader's own error, nothing else.
#include "content/cars/CarCatalog.h"
#include "drive/CarTuning.h"

#include "Quiet.h"

#include <cstddef>
#include <cstdint>
#include <string>

BAYPARK_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const drive::CarTuning t = drive::CarTuning::parse(text, "fuzz.json");
        (void)t.rideHeight();
    } catch (const drive::CarTuning::Error&) {
    }
    try {
        content::CarCatalog::parse(text, "fuzz/catalog.json");
    } catch (const content::CarCatalogError&) {
    }
    return 0;
}
