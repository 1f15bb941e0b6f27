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

// Files to and from the player's device (the save's export and import). Download: the file at
// `path` of the page's file system is offered as `name`. Upload: the player picks a file; its bytes
// are written to `path`, then the game's callback `done(ok)` runs (ok 0 when nothing was chosen or
// the file could not be read).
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
Module.uploadFile = function (path, done) {
  const input = document.createElement('input');
  input.type = 'file';
  input.style.display = 'none';
  let answered = false;
  const answer = function (ok) {
    if (answered) return;
    answered = true;
    input.remove();
    done(ok);
  };
  input.addEventListener('change', function () {
    const file = input.files && input.files[0];
    if (!file) return answer(0);
    file.arrayBuffer().then(function (buffer) {
      FS.writeFile(path, new Uint8Array(buffer));
      answer(1);
    }, function () { answer(0); });
  });
  input.addEventListener('cancel', function () { answer(0); });
  document.body.appendChild(input);
  input.click();
};
