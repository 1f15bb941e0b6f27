// The page's data folder: the game's files (save.data, the site's .sav files) live in the browser's
// IndexedDB. The folder is mounted and read back before the game starts; after every atomic save
// the game calls persistDataFolder, which writes the folder back (one write at a time, and one more
// when a save came in meanwhile, so the last save always reaches the storage).
Module.openDataFolder = function (folder) {
  const open = function (held) {
    // held false: another tab of this browser plays on the same storage; this one must not write
    // its copy over that one's saves (the game says so and stops, as a second game on a folder does).
    Module.dataFolderHeld = held;
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(true, function (err) {
      if (err) console.error('lumberlane: cannot read the saved games from the browser storage: ' + err);
      Module.dataFolder = folder;
      Module._ll_storage_ready();
    });
  };
  if (!navigator.locks) return open(true);
  navigator.locks.request('lumberlane:' + folder, {ifAvailable: true}, function (lock) {
    open(lock !== null);
    // Held for as long as the page lives.
    if (lock) return new Promise(function () {});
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
    if (Module.dataFolderHeld === false) return;
    if (writing) again = true;
    else write();
  };
})();

// Files to and from the player's device (the save's export and import). Download: the file at
// `path` of the page's file system is offered as `name`. Upload: the player picks a file, which is
// written to `path` (its name to `path`.name); then `done(code)` runs: 1 written, 0 nothing chosen, -1 the file could not be
// read, -2 it is larger than `limit` bytes (not read).
Module.downloadFile = function (path, name) {
  const bytes = FS.readFile(path);
  const url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
};
Module.uploadFile = function (path, limit, done) {
  const input = document.createElement('input');
  input.type = 'file';
  input.style.display = 'none';
  let answered = false;
  const answer = function (code) {
    if (answered) return;
    answered = true;
    input.remove();
    done(code);
  };
  input.addEventListener('change', function () {
    const file = input.files && input.files[0];
    if (!file) return answer(0);
    FS.writeFile(path + '.name', file.name);
    if (file.size > limit) return answer(-2);
    file.arrayBuffer().then(function (buffer) {
      FS.writeFile(path, new Uint8Array(buffer));
      answer(1);
    }, function () { answer(-1); });
  });
  input.addEventListener('cancel', function () { answer(0); });
  document.body.appendChild(input);
  input.click();
};
