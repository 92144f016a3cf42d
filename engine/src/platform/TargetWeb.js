// The web target's start-up, run before main: the player's data folder is a folder in the
// browser's IndexedDB, read in before the game starts and written back after every save, so
// progress and settings survive a reload.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var folder = '/data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  // The engine's default data folder is $XDG_DATA_HOME/isopath.
  ENV['XDG_DATA_HOME'] = folder;
  addRunDependency('isopath-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Isopath: the saved data could not be read (' + error + ')');
    removeRunDependency('isopath-data');
  });
});

// One write-back at a time; saves made meanwhile are written by one more pass after it.
(function () {
  var running = false;
  var again = false;
  function store() {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.warn('Isopath: the saved data could not be stored (' + error + ')');
      if (again) {
        again = false;
        store();
      }
    });
  }
  Module['isopathStoreFiles'] = store;
  // True while saved data is still on its way to the browser's storage (tests wait for it).
  Module['isopathStoring'] = function () { return running || again; };
})();
