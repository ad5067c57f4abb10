// Starting a worker thread: the one way the program does it.
#pragma once

#include <windows.h>

typedef unsigned(__stdcall* WorkerProc)(void* argument);

// Starts `procedure` with `argument` on a thread of its own through the
// run-time library's thread start (which sets the library up for the
// thread), and lets it run: nobody joins it, and its handle is closed at
// once.  FALSE when no thread could be started.
BOOL StartWorkerThread(WorkerProc procedure, void* argument);
