// The browser side of the web build's device services and save (linked with
// --js-library; the C++ side is src/sdk/web).
mergeInto(LibraryManager.library, {
  // 0 not reachable, 1 carrier data, 2 local network.
  baypark_web_reachability: function() {
    if (!navigator.onLine) return 0;
    var c = navigator.connection;
    return c && c.type === 'cellular' ? 1 : 2;
  },

  // A new tab that cannot reach back into this page. The address was
  // checked (https only) before it got here.
  baypark_web_open_url: function(url) {
    try {
      var a = document.createElement('a');
      a.href = UTF8ToString(url);
      a.target = '_blank';
      a.rel = 'noopener noreferrer';
      a.style.display = 'none';
      document.body.appendChild(a);
      a.click();
      a.remove();
      return 1;
    } catch (e) {
      console.error('browser: ' + e);
      return 0;
    }
  },

  // A screen wake lock while wanted, taken again when the page comes back.
  baypark_web_keep_screen_on: function(on) {
    var s = Module['bayparkScreen'] || (Module['bayparkScreen'] = { want: false, lock: null, hooked: false });
    s.want = !!on;
    var take = function() {
      if (!s.want || s.lock || !('wakeLock' in navigator) || document.visibilityState !== 'visible') return;
      navigator.wakeLock.request('screen').then(function(lock) {
        s.lock = lock;
        lock.addEventListener('release', function() { s.lock = null; });
      }).catch(function() { /* not granted here (no gesture yet, or not allowed): the screen may sleep */ });
    };
    if (!s.hooked) {
      s.hooked = true;
      document.addEventListener('visibilitychange', take);
      window.addEventListener('pointerup', take);
    }
    if (s.want) take();
    else if (s.lock) { s.lock.release(); s.lock = null; }
  },

  // What the game is playing (src/engine/backend/web/SoundReadout): the
  // loudness of the last buffer sent to the audio context and the loops.
  baypark_web_sound: function(rms, loops) {
    var s = Module['bayparkSound'] || (Module['bayparkSound'] = { rms: 0, loops: [], updates: 0 });
    s.rms = rms;
    s.loops = JSON.parse(UTF8ToString(loops));
    s.updates++;
  },

  // The camera shake (src/app/PlayReadout): the kicks so
  // far and the strongest shake seen.
  baypark_web_shake: function(kicks, strength) {
    var s = Module['bayparkShake'] || (Module['bayparkShake'] = { kicks: 0, strongest: 0 });
    s.kicks = kicks;
    if (strength > s.strongest) s.strongest = strength;
  },

  // The parking aids (src/app/PlayReadout): metres to the nearest thing at
  // each bumper (99 clear), the gap between beeps (0 the steady tone, -1
  // silent) and which guide lines show.
  baypark_web_aids: function(front, rear, beep, guides) {
    Module['bayparkAids'] = { front: front, rear: rear, beep: beep,
                              guides: guides < 0 ? 'rear' : guides > 0 ? 'front' : 'none' };
  },

  baypark_web_flush_save_soon: function() {
    Module['bayparkSave'].soon();
  },
});
