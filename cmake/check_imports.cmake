cmake_policy(SET CMP0057 NEW)
# Fails when an executable imports a DLL outside the allowed set or an entry
# point that Windows XP lacks.  Run as: cmake -DOBJDUMP=... -DEXE=... -P this
#
# Allowed are the DLLs that every Windows from XP on serves from the system
# folder whatever lies beside the executable: known DLLs, and the DLLs that
# known DLLs import (msvcrt, shlwapi), which the loader takes from the same
# place.  comctl32 is the version 6 that the manifest binds from the
# side-by-side store.  Not allowed, among others: winmm, gdiplus (not known
# on XP and 7), version (not known from Windows 7 on), uxtheme, dwmapi,
# psapi (not known on XP); the program loads what it needs of those by full
# path at run time (platform/system_dll.h).
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${EXE}")
endif()

set(allowed kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll
    msvcrt.dll shlwapi.dll comctl32.dll)
# Present on Vista and later only; Wine has them, XP does not.
set(vista_only GetTickCount64 InitializeSRWLock AcquireSRWLockExclusive
    AcquireSRWLockShared ReleaseSRWLockExclusive ReleaseSRWLockShared
    TryAcquireSRWLockExclusive InitializeConditionVariable SleepConditionVariableCS
    SleepConditionVariableSRW WakeConditionVariable WakeAllConditionVariable
    InitOnceExecuteOnce InitOnceBeginInitialize InitOnceComplete
    InitializeCriticalSectionEx CreateEventExW CreateMutexExW
    GetFileInformationByHandleEx SetFileInformationByHandle
    FlsAlloc FlsFree FlsGetValue FlsSetValue
    # Looked up at run time instead: missing before XP SP1 and Windows 8 (7
    # with KB2533623).
    SetDllDirectoryW SetDefaultDllDirectories AddDllDirectory RemoveDllDirectory)

string(REPLACE "\n" ";" lines "${dump}")
set(dlls "")
set(bad "")
set(current_dll "")
foreach(line IN LISTS lines)
  if(line MATCHES "DLL Name: (.+)$")
    string(STRIP "${CMAKE_MATCH_1}" current_dll)
    string(TOLOWER "${current_dll}" current_dll)
    list(APPEND dlls ${current_dll})
    if(NOT current_dll IN_LIST allowed)
      list(APPEND bad "DLL ${current_dll}")
    endif()
  elseif(line MATCHES "^\t[0-9a-f]+[ \t]+[0-9]+[ \t]+([A-Za-z_][A-Za-z0-9_@]*)")
    set(name ${CMAKE_MATCH_1})
    if(name IN_LIST vista_only)
      list(APPEND bad "${current_dll}!${name} (Vista and later)")
    endif()
    # XP's msvcrt has none of the bounds-checked _s functions.
    if(current_dll STREQUAL "msvcrt.dll" AND name MATCHES "_s$")
      list(APPEND bad "msvcrt.dll!${name} (not in XP's msvcrt)")
    endif()
  endif()
endforeach()

if(NOT dlls)
  message(FATAL_ERROR "${EXE}: no imports found; objdump output not understood")
endif()
if(bad)
  string(REPLACE ";" "\n  " bad_text "${bad}")
  message(FATAL_ERROR "${EXE} imports what it must not:\n  ${bad_text}")
endif()
list(REMOVE_DUPLICATES dlls)
string(REPLACE ";" " " dll_text "${dlls}")
message(STATUS "imports ok: ${dll_text}")
