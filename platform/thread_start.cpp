#include "platform/thread_start.h"

#include <process.h>

BOOL StartWorkerThread(WorkerProc procedure, void* argument) {
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(NULL, 0, procedure, argument, 0, NULL));
    if (thread == NULL) return FALSE;
    CloseHandle(thread);
    return TRUE;
}
