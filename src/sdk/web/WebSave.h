#pragma once
// The web build's save folder lives in IndexedDB (IDBFS, mounted and read
// back by web/baypark-pre.js before main runs). The browser only keeps what
// is copied out, so each write asks for a copy soon after.

namespace sdk::web {

// Asks for the save folder to be copied out to IndexedDB shortly (writes
// that come close together share one copy; the page also copies it out when
// it is hidden or closed). See docs/save-file.md for what that promises.
void flushSaveSoon();

} // namespace sdk::web
