// Runs inside the program's module. Before the game starts, the page mounts
// the browser's storage for the save folder and waits for it to load, and
// names the game's site (as KINGFISHER_SITE does for a terminal). The
// game blocks through asyncify, so `main` seems to return at its first wait;
// the page learns of the real end, and its status, when the game is done.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Module['page'].attachFileSystem(FS, IDBFS, addRunDependency, removeRunDependency);
  ENV['KINGFISHER_SITE'] = Module['page'].siteBase();
});
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(function () {
  if (!Asyncify.currData) {
    Module['page'].gameEnded(EXITSTATUS);
    return;
  }
  Asyncify.whenDone().then(function (status) {
    Module['page'].gameEnded(status);
  });
});
