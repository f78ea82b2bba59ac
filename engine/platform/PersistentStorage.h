#pragma once

// Where the data folder is not a disk of its own (the browser keeps it in
// memory and mirrors it to IndexedDB), a completed write must be pushed to
// the lasting store. Natively a completed write is on disk already.
namespace PersistentStorage {
// Starts pushing the data folder to its lasting store; returns at once.
void Flush();
}  // namespace PersistentStorage
