#include "engine/platform/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

void PersistentStorage::Flush() {
#ifdef __EMSCRIPTEN__
  // The page mounts the data folder on IndexedDB; syncfs(false) writes memory
  // to the database. A flush already running picks up this write too.
  EM_ASM({
    if (Module.pathpawSyncing) { Module.pathpawSyncAgain = true; return; }
    Module.pathpawSyncing = true;
    const done = (err) => {
      if (err) console.error('pathpaw: saving to IndexedDB failed: ' + err);
      if (Module.pathpawSyncAgain) { Module.pathpawSyncAgain = false; FS.syncfs(false, done); return; }
      Module.pathpawSyncing = false;
      Module.pathpawSyncCount = (Module.pathpawSyncCount || 0) + 1;
    };
    FS.syncfs(false, done);
  });
#endif
}
