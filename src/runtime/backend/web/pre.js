// Runs before the app starts, inside kelvanto.js: the leaderboard on this page's own origin, and
// app storage in IndexedDB (IDBFS at /kv), read in whole before main() and written back after each
// change. IDBFS syncs asynchronously: a change is stored only once its sync has called back, and
// Module.kvStored() says whether everything written so far has been.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['KV_RANK_URL'] = location.origin + '/api/Test.php';
  FS.mkdir('/kv');
  FS.mount(IDBFS, {}, '/kv');
  addRunDependency('kv-storage');
  FS.syncfs(true, function (e) {
    if (e) err('storage: cannot read IndexedDB (' + e + '); starting without saves');
    removeRunDependency('kv-storage');
  });
});

var kvSync = { running: false, again: false, failed: false };
Module['kvPersist'] = function () {
  if (kvSync.running) { kvSync.again = true; return; }
  kvSync.running = true;
  FS.syncfs(false, function (e) {
    kvSync.running = false;
    kvSync.failed = !!e;
    if (e) err('storage: cannot write IndexedDB (' + e + ')');
    if (kvSync.again) { kvSync.again = false; Module['kvPersist'](); }
  });
};
Module['kvStored'] = function () { return !kvSync.running && !kvSync.again && !kvSync.failed; };
// A page being hidden may never come back: store what is pending.
addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && (kvSync.running || kvSync.again)) Module['kvPersist']();
});
