// A program that imports winmm.dll, which is not a known DLL: the import
// check must refuse it.
#include <windows.h>
#include <mmsystem.h>

int main() { return PlaySoundW(NULL, NULL, 0) ? 0 : 1; }
