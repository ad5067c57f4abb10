/*
 * Binds the volume feature's platform calls to the real system functions.
 */
#include "volume/volume_platform.h"

#include <mmsystem.h>

#include "volume/master_volume.h"

// Positional: the order must match the struct's fields.
VolumePlatform volumePlatform = {GetTickCount, GetMasterVolume, ReadWatchVolume, PlaySoundW};
