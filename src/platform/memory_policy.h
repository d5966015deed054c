#pragma once

// Keeps the memory that the program frees for its next use instead of handing it back to the
// system at once. Opening and saving a document build and free buffers the size of the file;
// without this, the C library's own thresholds (which follow the largest block freed so far)
// may return those pages to the kernel after every save, and the kernel then maps and clears
// them again on the next one. Called once at start-up, before anything is allocated in bulk.
void KeepFreedMemory();
