#include "platform/os_version.h"

// 0 until the first call reads it.  Any thread may be first: each reads
// the same number, so the plain store of it is no race worth a lock.
static volatile DWORD majorVersion;

DWORD OsMajorVersion() {
    if (majorVersion == 0) {
        OSVERSIONINFOW version = {};
        version.dwOSVersionInfoSize = sizeof version;
        GetVersionExW(&version);
        majorVersion = version.dwMajorVersion;
    }
    return majorVersion;
}
