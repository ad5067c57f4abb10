// The multimedia functions the program calls (the tick and the legacy
// mixer), taken from the system's winmm.dll at first use (see
// system_dll.h).  Without it there is no tick and the mixer reports no
// device.  The build defines _WINMM_, so the header declares these as the
// program's own functions rather than as imports.
#include <windows.h>
#include <mmsystem.h>

#include "platform/system_dll.h"

#define WINMM_CALL(result, name, params, args, failure) \
    SYSTEM_DLL_THUNK(winmmDll, result, WINAPI, name, params, args, failure)

WINMM_CALL(BOOL, PlaySoundW, (LPCWSTR sound, HMODULE module, DWORD flags), (sound, module, flags),
           FALSE)
WINMM_CALL(UINT, mixerGetNumDevs, (void), (), 0)
WINMM_CALL(MMRESULT, mixerOpen,
           (LPHMIXER mixer, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags),
           (mixer, id, callback, instance, flags), MMSYSERR_NODRIVER)
WINMM_CALL(MMRESULT, mixerClose, (HMIXER mixer), (mixer), MMSYSERR_INVALHANDLE)
WINMM_CALL(MMRESULT, mixerGetDevCapsW, (UINT_PTR id, LPMIXERCAPSW caps, UINT size),
           (id, caps, size), MMSYSERR_NODRIVER)
WINMM_CALL(MMRESULT, mixerGetLineInfoW, (HMIXEROBJ mixer, LPMIXERLINEW line, DWORD flags),
           (mixer, line, flags), MMSYSERR_NODRIVER)
WINMM_CALL(MMRESULT, mixerGetLineControlsW, (HMIXEROBJ mixer, LPMIXERLINECONTROLSW controls, DWORD flags),
           (mixer, controls, flags), MMSYSERR_NODRIVER)
WINMM_CALL(MMRESULT, mixerGetControlDetailsW,
           (HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags), (mixer, details, flags),
           MMSYSERR_NODRIVER)
