#pragma once

// Keeps the memory that the program frees for its next use instead of handing it back to the
// system at once. Opening and saving a document build and free buffers the size of the file;
// without this, the C library's own thresholds (which follow the largest block freed so far)
// may return those pages to the kernel after every save, and the kernel then maps and clears
// them again on the next one. Called once at start-up, before anything is allocated in bulk.
void KeepFreedMemory();

// Hands the memory freed so far back to the system. Called after a bulk job whose buffers are
// gone (opening a document): the document stays, and the pages of its reading, kept for reuse
// by the policy above, no longer count against the program.
void ReleaseFreedMemory();
