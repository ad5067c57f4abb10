/*
 * Reads integrity levels from process tokens and decides whether a window's process runs above
 * ours, keeping answers per thread in a ReachMemory. RunsAboveUs first re-reads our own level when
 * windowReachPlatform holds other calls than those that gave the kept answers. It then asks about
 * a window's process only when that process differs from the last one kept. IgnoresPostedInput
 * walks from the window up through its ancestors, matching each class name.
 */
#include "platform/window_reach.h"

// TokenIntegrityLevel is not in the XP headers; on XP the query fails and
// the system counts as having no levels.
static const TOKEN_INFORMATION_CLASS TOKEN_INTEGRITY_LEVEL = static_cast<TOKEN_INFORMATION_CLASS>(25);

// Gives the last sub-authority of the label's SID, which holds the level. ERROR_INVALID_PARAMETER,
// where the system does not know the class, counts as no levels; any other failure counts as
// unknown.
static DWORD TokenIntegrity(HANDLE token) {
    // TOKEN_MANDATORY_LABEL: a SID_AND_ATTRIBUTES whose SID ends in the level.
    union {
        SID_AND_ATTRIBUTES label;
        // The query writes the SID after the label, inside these bytes; the union gives them the
        // alignment of SID_AND_ATTRIBUTES.
        BYTE bytes[64];
    } buffer;
    DWORD size = 0;
    if (!GetTokenInformation(token, TOKEN_INTEGRITY_LEVEL, &buffer, sizeof buffer, &size))
        return GetLastError() == ERROR_INVALID_PARAMETER ? INTEGRITY_NONE : INTEGRITY_UNKNOWN;
    PSID sid = buffer.label.Sid;
    UCHAR count = *GetSidSubAuthorityCount(sid);
    if (count == 0) return INTEGRITY_UNKNOWN;
    return *GetSidSubAuthority(sid, count - 1);
}

static DWORD RealProcessIntegrity(DWORD processId) {
    // Our own process is read through its pseudo-handle, which needs no opening; hence the same
    // test guards CloseHandle below.
    HANDLE process = processId == GetCurrentProcessId()
                         ? GetCurrentProcess()
                         : OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == NULL) return INTEGRITY_UNKNOWN;
    DWORD level = INTEGRITY_UNKNOWN;
    HANDLE token;
    if (OpenProcessToken(process, TOKEN_QUERY, &token)) {
        level = TokenIntegrity(token);
        CloseHandle(token);
    }
    if (processId != GetCurrentProcessId()) CloseHandle(process);
    return level;
}

static DWORD RealOwnIntegrity() { return RealProcessIntegrity(GetCurrentProcessId()); }

WindowReachPlatform windowReachPlatform = {RealOwnIntegrity, RealProcessIntegrity};

// Drops the kept answers when other calls have been put in since.
static void KeepAnswersOfThisPlatform(ReachMemory& memory) {
    // Comparing the function pointers notices calls swapped in by a test; clearing processId then
    // forces a fresh answer for the next window.
    if (memory.askedOf.ownIntegrity == windowReachPlatform.ownIntegrity &&
        memory.askedOf.processIntegrity == windowReachPlatform.processIntegrity)
        return;
    memory.askedOf = windowReachPlatform;
    memory.ownLevel = windowReachPlatform.ownIntegrity();
    memory.processId = 0;
}

BOOL IgnoresPostedInput(HWND window) {
    for (HWND w = window; w != NULL; w = GetAncestor(w, GA_PARENT)) {
        WCHAR className[64];
        if (GetClassNameW(w, className, ARRAYSIZE(className)) > 0 && IsPostIgnoringClass(className))
            return TRUE;
        // The walk ends at the desktop window, after checking its class too.
        if (w == GetDesktopWindow()) break;
    }
    return FALSE;
}

BOOL RunsAboveUs(HWND window, ReachMemory& memory) {
    KeepAnswersOfThisPlatform(memory);
    if (memory.ownLevel == INTEGRITY_NONE) return FALSE;  // XP: nothing to ask
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == 0) return FALSE;
    // Wheel notches over windows of process 1234 ask once; a window of process 5678 then replaces
    // the kept answer, and 1234 is asked again afterwards.
    if (processId != memory.processId) {
        memory.above =
            TargetRunsAboveUs(memory.ownLevel, windowReachPlatform.processIntegrity(processId));
        memory.processId = processId;
    }
    return memory.above;
}
