// Starting worker threads: the one way the program does it, and a hand-off
// for callers that must not start one themselves.
#pragma once

#include <windows.h>

typedef unsigned(__stdcall* WorkerProc)(void* argument);

// Starts `procedure` with `argument` on a thread of its own through the
// run-time library's thread start (which sets the library up for the
// thread), and lets it run: nobody joins it, and its handle is closed at
// once.  FALSE when no thread could be started.
BOOL StartWorkerThread(WorkerProc procedure, void* argument);

// Creating a thread allocates its stack and waits for the system to set it
// up, several milliseconds on a busy machine: too long for the mouse hook,
// which every mouse event of the desktop waits for.  The hook hands the
// start to the starter thread instead, through a small fixed queue.

// Starts the starter thread; later calls do nothing.  Called at start-up,
// before the mouse hook is installed.
void StartThreadStarter();

// Queues the start of `procedure` with `argument` on the starter thread.
// Never waits and never allocates.  FALSE, and nothing will start, when no
// starter runs or the queue is full.  One thread queues: the main thread,
// where the hook runs.
BOOL HandThreadStart(WorkerProc procedure, void* argument);
