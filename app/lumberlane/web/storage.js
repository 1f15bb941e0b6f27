// The page's data folder: the game's files (save.data, the site's .sav files) live in the browser's
// IndexedDB. The folder is mounted and read back before the game starts; after every atomic save
// the game calls persistDataFolder, which writes the folder back (one write at a time, and one more
// when a save came in meanwhile, so the last save always reaches the storage).
Module.openDataFolder = function (folder) {
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  FS.syncfs(true, function (err) {
    if (err) console.error('lumberlane: cannot read the saved games from the browser storage: ' + err);
    Module.dataFolder = folder;
    Module._ll_storage_ready();
  });
};

(function () {
  let writing = false, again = false;
  function write() {
    writing = true;
    again = false;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.error('lumberlane: cannot write the saved games to the browser storage: ' + err);
      Module.dataWrites = (Module.dataWrites || 0) + 1;
      if (again) write();
    });
  }
  Module.persistDataFolder = function () {
    if (writing) again = true;
    else write();
  };
})();
