#pragma once

#include <functional>

// Calls from worker threads to the user-interface thread (the thread of the application object).
// Captures must be copies: a posted call may run long after the worker moved on.

// Queues fn for the UI thread and returns at once.
void PostToUi(std::function<void()> fn);
bool IsUiThread();

// Runs work on a new worker thread and returns when it has finished. The UI thread meanwhile runs
// a local event loop, so it repaints and serves the worker's sent calls; on any other thread it
// simply waits. Without userInput the user's clicks and keys wait until the work is done.
void RunOnWorkerServingUi(std::function<void()> work, bool userInput = true);

// Message boxes, modal runs, file dialogs and timers belong to the UI thread: asked for on a
// worker thread, a debug build stops here with a message naming what was asked (a release build
// checks nothing). A process without an application object has only its UI thread.
void RequireUiThread(const char* what);
