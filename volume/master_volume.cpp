#include "volume/master_volume.h"

#include <mmsystem.h>
#include <objbase.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>

#include "platform/os_version.h"
#include "volume/volume_logic.h"

// Spelled out here so that no import library of GUIDs is needed.
static const CLSID CLSID_MMDeviceEnumerator_ = {
    0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
static const IID IID_IMMDeviceEnumerator_ = {
    0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
static const IID IID_IAudioEndpointVolume_ = {
    0x5CDF2C82, 0x841E, 0x4546, {0x97, 0x22, 0x0C, 0xF7, 0x40, 0x78, 0x22, 0x9A}};

// HRESULT_FROM_WIN32(ERROR_NOT_FOUND): no default endpoint of that kind.
static const HRESULT E_NOTFOUND_ = static_cast<HRESULT>(0x80070490);

INT GetMasterVolume() {
    INT percent = 0;
    if (UsesCoreAudio(OsMajorVersion()))
        ReadVolumeCoreAudio(percent);
    else
        ReadVolumeMixer(percent);
    return percent;
}

// The level of one endpoint volume control; 0 when muted or unreadable.
static INT ReadEndpoint(IAudioEndpointVolume* endpoint) {
    BOOL muted = FALSE;
    if (FAILED(endpoint->GetMute(&muted))) return 0;
    if (muted == TRUE) return 0;
    float scalar = 0.0f;
    if (FAILED(endpoint->GetMasterVolumeLevelScalar(&scalar))) return 0;
    return ScalarToPercent(scalar);
}

// The level of the default console playback endpoint; 0 when there is
// none or it cannot be read.
static INT ReadDefaultEndpoint(IMMDeviceEnumerator* enumerator, HRESULT& found) {
    IMMDevice* device = NULL;
    IAudioEndpointVolume* endpoint = NULL;
    INT percent = 0;
    found = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device);
    if (SUCCEEDED(found) && SUCCEEDED(device->Activate(IID_IAudioEndpointVolume_, CLSCTX_ALL, NULL,
                                                       reinterpret_cast<void**>(&endpoint))))
        percent = ReadEndpoint(endpoint);
    if (endpoint != NULL) endpoint->Release();
    if (device != NULL) device->Release();
    return percent;
}

static IMMDeviceEnumerator* CreateEnumerator() {
    IMMDeviceEnumerator* enumerator = NULL;
    if (FAILED(CoCreateInstance(CLSID_MMDeviceEnumerator_, NULL, CLSCTX_ALL, IID_IMMDeviceEnumerator_,
                                reinterpret_cast<void**>(&enumerator))))
        return NULL;
    return enumerator;
}

BOOL ReadVolumeCoreAudio(INT& percent) {
    // The apartment lasts for this reading only.  CoInitialize succeeds
    // (S_OK, or S_FALSE when the thread is in an apartment already) and is
    // balanced; on a thread already in the multithreaded apartment it fails
    // with RPC_E_CHANGED_MODE and must not be balanced.
    HRESULT entered = CoInitialize(NULL);
    percent = 0;
    IMMDeviceEnumerator* enumerator = CreateEnumerator();
    if (enumerator != NULL) {
        HRESULT found;
        percent = ReadDefaultEndpoint(enumerator, found);
        enumerator->Release();
    }
    if (entered != RPC_E_CHANGED_MODE) CoUninitialize();
    return TRUE;
}

// What the watch keeps between readings: main thread only.
static struct {
    BOOL apartment;                   // the main thread stays in its apartment
    IMMDeviceEnumerator* enumerator;  // kept while it answers
} watchAudio;

INT ReadWatchVolume() {
    if (!UsesCoreAudio(OsMajorVersion())) {
        INT percent = 0;
        ReadVolumeMixer(percent);
        return percent;
    }
    if (!watchAudio.apartment) {
        HRESULT entered = CoInitialize(NULL);
        watchAudio.apartment = SUCCEEDED(entered) || entered == RPC_E_CHANGED_MODE;
        if (!watchAudio.apartment) return 0;
    }
    if (watchAudio.enumerator == NULL) watchAudio.enumerator = CreateEnumerator();
    if (watchAudio.enumerator == NULL) return 0;
    HRESULT found;
    INT percent = ReadDefaultEndpoint(watchAudio.enumerator, found);
    // No playback device is an answer; any other failure may mean an
    // enumerator that no longer works (the audio service restarted): the
    // next reading makes a new one.
    if (FAILED(found) && found != E_NOTFOUND_) {
        watchAudio.enumerator->Release();
        watchAudio.enumerator = NULL;
    }
    return percent;
}

// Reads the first channel of the speakers line's volume control of an open
// mixer into `percent`.
static BOOL ReadSpeakersVolume(HMIXER mixer, INT& percent) {
    MIXERCAPSW caps = {};
    if (mixerGetDevCapsW(reinterpret_cast<UINT_PTR>(mixer), &caps, sizeof caps) != MMSYSERR_NOERROR)
        return FALSE;

    MIXERLINEW line = {};
    line.cbStruct = sizeof line;
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    if (mixerGetLineInfoW(reinterpret_cast<HMIXEROBJ>(mixer), &line,
                          MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR)
        return FALSE;

    MIXERCONTROLW control = {};
    MIXERLINECONTROLSW controls = {};
    controls.cbStruct = sizeof controls;
    controls.dwLineID = line.dwLineID;
    controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    controls.cControls = 1;
    controls.cbmxctrl = sizeof control;
    controls.pamxctrl = &control;
    if (mixerGetLineControlsW(reinterpret_cast<HMIXEROBJ>(mixer), &controls,
                              MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) !=
        MMSYSERR_NOERROR)
        return FALSE;

    MIXERCONTROLDETAILS_UNSIGNED values[MIXER_VALUE_SLOTS] = {};
    MIXERCONTROLDETAILS details = {};
    details.cbStruct = sizeof details;
    details.dwControlID = control.dwControlID;
    details.cChannels = MixerChannelsToAsk(line.cChannels);
    details.cMultipleItems = 0;
    details.cbDetails = sizeof values[0];
    details.paDetails = values;
    if (mixerGetControlDetailsW(reinterpret_cast<HMIXEROBJ>(mixer), &details,
                                MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE) !=
        MMSYSERR_NOERROR)
        return FALSE;
    percent = MixerToPercent(values[0].dwValue, control.Bounds.dwMaximum);
    return TRUE;
}

BOOL ReadVolumeMixer(INT& percent) {
    if (mixerGetNumDevs() == 0) return FALSE;
    HMIXER mixer = NULL;
    if (mixerOpen(&mixer, 0, 0, 0, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) return FALSE;
    INT read = 0;
    BOOL ok = ReadSpeakersVolume(mixer, read);
    mixerClose(mixer);
    if (ok) percent = read;
    return ok;
}
