#include "sdk/web/WebSave.h"

// In web/baypark-library.js.
extern "C" void baypark_web_flush_save_soon();

namespace sdk::web {

void flushSaveSoon() { baypark_web_flush_save_soon(); }

} // namespace sdk::web
