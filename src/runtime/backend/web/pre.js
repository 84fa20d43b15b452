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
// The full range of characters players' names may use, fetched when a box of the board first opens
// (the app asks through FontCache's names loader) while the app runs on: written to the in-memory
// file system, which keeps the downloaded buffer itself, and handed to the app when complete.
Module['kvFetchNames'] = function () {
  fetch('kelvanto-names.otf').then(function (r) {
    if (!r.ok) throw new Error('HTTP ' + r.status);
    return r.arrayBuffer();
  }).then(function (buf) {
    try { FS.mkdir('/fonts'); } catch (e) { /* there from an earlier try */ }
    FS.writeFile('/fonts/kelvanto-names.otf', new Uint8Array(buf), { canOwn: true });
    Module.ccall('kv_names_font', null, ['number'], [1]);
  }).catch(function (e) {
    err('font: cannot fetch the names font (' + e + '); names outside the app\'s own characters show as boxes');
    Module.ccall('kv_names_font', null, ['number'], [0]);
  });
};
// Text typed into the page (backend/web/PageText.cpp): a canvas takes no soft keyboard and no input
// method, so while the app's focus is a text field a hidden text box sits at its caret and has the
// page's focus; what is typed or composed in it goes to the app, and the box is emptied again.
var kvText = { box: null, composing: false };
function kvTextBox() {
  if (kvText.box) return kvText.box;
  var b = document.createElement('input');
  b.type = 'text';
  ['autocomplete', 'autocorrect', 'autocapitalize'].forEach(function (a) { b.setAttribute(a, 'off'); });
  b.spellcheck = false;
  b.setAttribute('aria-hidden', 'true');
  // 16 px: a smaller box makes some phones zoom the page when it takes the focus.
  b.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;margin:0;' +
    'font-size:16px;background:transparent;color:transparent;caret-color:transparent;pointer-events:none';
  var call = function (f, types, args) { Module.ccall(f, null, types, args); };
  b.addEventListener('compositionstart', function () { kvText.composing = true; });
  b.addEventListener('compositionupdate', function (e) { call('kv_text_editing', ['string', 'number'], [e.data || '', -1]); });
  b.addEventListener('compositionend', function (e) {
    kvText.composing = false;
    call('kv_text_editing', ['string', 'number'], ['', -1]);
    if (e.data) call('kv_text_input', ['string'], [e.data]);
    b.value = '';
  });
  // A soft keyboard's delete comes as an edit of the (empty) box, not as a Backspace key.
  b.addEventListener('beforeinput', function (e) {
    if (!kvText.composing && e.inputType === 'deleteContentBackward') { e.preventDefault(); call('kv_text_back', [], []); }
  });
  b.addEventListener('input', function (e) {
    if (kvText.composing || e.isComposing) return;
    if (b.value) call('kv_text_input', ['string'], [b.value]);
    b.value = '';
  });
  // SDL takes a printable key's keypress as text too: the box's input event is the one that counts.
  b.addEventListener('keypress', function (e) { e.stopPropagation(); });
  document.body.appendChild(b);
  kvText.box = b;
  return b;
}
Module['kvTextAt'] = function (x, y, w, h) {
  var b = kvTextBox(), c = Module.canvas.getBoundingClientRect();
  b.style.left = (c.left + x) + 'px';
  b.style.top = (c.top + y) + 'px';
  b.style.height = Math.max(1, h) + 'px';
  if (document.activeElement !== b) b.focus({ preventScroll: true });
};
Module['kvTextOff'] = function () {
  if (kvText.box && document.activeElement === kvText.box) { kvText.box.blur(); Module.canvas.focus(); }
};
