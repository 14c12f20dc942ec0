// Runs before the game's main() (linked with --pre-js): the save folder
// lives in IndexedDB and is read back before the store opens; writes ask for
// it to be copied out again (debounced), and so does the page going hidden
// or away. Module.bayparkSave counts what was asked and done, for the
// browser test and for anyone looking from the console.
var BayparkSave = {
  dir: '/save',
  debounceMs: 250,
  timer: null,
  busy: false,
  again: false,
  requested: 0,  // writes that asked for a copy
  flushed: 0,    // of those, how many the last finished copy covered
  copies: 0,
  failures: 0,
  lastRequestAt: 0,
  lastFlushAt: 0,
  lastError: '',
  soon: function() {
    this.requested++;
    this.lastRequestAt = performance.now();
    if (this.timer === null) {
      var self = this;
      this.timer = setTimeout(function() { self.timer = null; self.now(); }, this.debounceMs);
    }
  },
  now: function() {
    if (this.timer !== null) { clearTimeout(this.timer); this.timer = null; }
    if (this.busy) { this.again = true; return; }
    if (this.flushed === this.requested) return;
    this.busy = true;
    var asked = this.requested, self = this;
    FS.syncfs(false, function(err) {
      self.busy = false;
      if (err) {
        self.failures++;
        self.lastError = String(err);
        console.error('save: copying ' + self.dir + ' out to IndexedDB failed: ' + err);
      } else {
        self.copies++;
        self.flushed = asked;
        self.lastFlushAt = performance.now();
      }
      if (self.again) { self.again = false; self.now(); }
    });
  },
};
Module['bayparkSave'] = BayparkSave;
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  ENV['BAYPARK_SAVE_DIR'] = BayparkSave.dir;
  FS.mkdir(BayparkSave.dir);
  FS.mount(IDBFS, {}, BayparkSave.dir);
  addRunDependency('baypark-save');
  FS.syncfs(true, function(err) {
    if (err) console.error('save: reading ' + BayparkSave.dir + ' back from IndexedDB failed: ' + err +
                           '; the game starts from what is there');
    removeRunDependency('baypark-save');
  });
  var flush = function() { BayparkSave.now(); };
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') flush();
  });
  window.addEventListener('pagehide', flush);
});
