// What SDL2's audio calls from the page's JavaScript library, pulled into the build (emscripten's
// own SDL2 port would add them; the SDL2 built from Debian's source needs them named).
mergeInto(LibraryManager.library, {
  kv_web_sdl_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  kv_web_sdl_deps: function () {},
});
