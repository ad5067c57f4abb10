#include "platform/thread_start.h"

#include <process.h>

BOOL StartWorkerThread(WorkerProc procedure, void* argument) {
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(NULL, 0, procedure, argument, 0, NULL));
    if (thread == NULL) return FALSE;
    CloseHandle(thread);
    return TRUE;
}

// A ring of one writer (the main thread) and one reader (the starter):
// `written` and `read` only grow, each changed by its own side alone, and
// their difference is the number of starts waiting.  A gesture asks for at
// most two starts (its trail and its action), so the ring never fills in
// use; a full one refuses rather than waits.
enum { START_QUEUE_SIZE = 32 };

struct ThreadStartRequest {
    WorkerProc procedure;
    void* argument;
};

static ThreadStartRequest startQueue[START_QUEUE_SIZE];
static volatile LONG written;
static volatile LONG read;
static volatile LONG starterRunning;
static HANDLE startsQueued;  // auto-reset; set once the starter runs

// Counted as unsigned, so the ring stays right when the counts wrap.
static ULONG SlotOf(LONG count) { return static_cast<ULONG>(count) % START_QUEUE_SIZE; }

static unsigned __stdcall ThreadStarterThread(void*) {
    for (;;) {
        WaitForSingleObject(startsQueued, INFINITE);
        // The loaded count is fresh: the interlocked read orders it before
        // the slot it covers.
        while (read != InterlockedCompareExchange(&written, 0, 0)) {
            const ThreadStartRequest& request = startQueue[SlotOf(read)];
            StartWorkerThread(request.procedure, request.argument);
            InterlockedIncrement(&read);
        }
    }
}

void StartThreadStarter() {
    if (InterlockedExchange(&starterRunning, 1) != 0) return;
    startsQueued = CreateEventW(NULL, FALSE, FALSE, NULL);
    if (startsQueued == NULL || !StartWorkerThread(ThreadStarterThread, NULL))
        InterlockedExchange(&starterRunning, 0);
}

BOOL HandThreadStart(WorkerProc procedure, void* argument) {
    if (!starterRunning) return FALSE;
    LONG next = written;
    ULONG waiting = static_cast<ULONG>(next) - static_cast<ULONG>(InterlockedCompareExchange(&read, 0, 0));
    if (waiting >= START_QUEUE_SIZE) return FALSE;
    startQueue[SlotOf(next)].procedure = procedure;
    startQueue[SlotOf(next)].argument = argument;
    // The increment is a full barrier: the starter never sees the count
    // before the request it counts.
    InterlockedIncrement(&written);
    SetEvent(startsQueued);
    return TRUE;
}
