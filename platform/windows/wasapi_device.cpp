// The WASAPI device: the default render endpoint's audio client in shared mode, refilled whenever the system
// signals room in its buffer, and its audio clock read for the frame heard.
#include "platform/windows/wasapi_device.h"

#include <mmdeviceapi.h>

#include <cstdio>

#include "platform/show_timing.h"
#include "platform/windows/audio_clock_reading.h"
#include "platform/windows/wide_text.h"

namespace {

template <typename Interface>
void Release(Interface*& object) {
    if (object) object->Release();
    object = nullptr;
}

// The step that failed and the system's words for its result, or the result's number where it has none (the
// audio client's own results).
std::string Failure(const char* step, HRESULT result) {
    const std::string words = SystemErrorText(static_cast<DWORD>(result));
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(result));
    return std::string(step) + ": " + (words.empty() ? number : words + " (" + number + ")");
}

std::uint64_t PerformanceCounterHns() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return Rescale(static_cast<std::uint64_t>(counter.QuadPart), static_cast<std::uint64_t>(frequency.QuadPart),
                   10000000);
}

}  // namespace

bool WasapiDevice::Open(std::string* reason) {
    // The process's multithreaded apartment, joined here for as long as the device is open: the feeding thread
    // and the show's, which reads the clock, are both in it.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    comStarted = SUCCEEDED(com);
    IMMDeviceEnumerator* devices = nullptr;
    IMMDevice* endpoint = nullptr;
    HRESULT result = com;
    const char* step = "COM";
    WAVEFORMATEX format = ShowSoundFormat();
    REFERENCE_TIME streamLatency = 0;
    // Each step runs only while the ones before it succeeded; the first failure is the one named.
    const auto attempt = [&](const char* what, auto&& call) {
        if (FAILED(result)) return;
        step = what;
        result = call();
    };
    attempt("the list of sound devices", [&] {
        return CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                reinterpret_cast<void**>(&devices));
    });
    attempt("the default output device", [&] { return devices->GetDefaultAudioEndpoint(eRender, eConsole, &endpoint); });
    attempt("its audio client", [&] {
        return endpoint->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, reinterpret_cast<void**>(&client));
    });
    // The system converts the show's 16-bit stereo at its rate to the device's own format.
    attempt("the stream", [&] {
        return client->Initialize(AUDCLNT_SHAREMODE_SHARED,
                                  AUDCLNT_STREAMFLAGS_EVENTCALLBACK | AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM |
                                      AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY,
                                  BufferDuration, 0, &format, nullptr);
    });
    attempt("the stream's event", [&] {
        bufferWanted = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        return bufferWanted ? client->SetEventHandle(bufferWanted) : HRESULT_FROM_WIN32(GetLastError());
    });
    attempt("the stream's buffer", [&] { return client->GetBufferSize(&bufferFrames); });
    attempt("the stream's latency", [&] { return client->GetStreamLatency(&streamLatency); });
    attempt("the stream's writer", [&] {
        return client->GetService(__uuidof(IAudioRenderClient), reinterpret_cast<void**>(&render));
    });
    attempt("the stream's clock", [&] {
        return client->GetService(__uuidof(IAudioClock), reinterpret_cast<void**>(&audioClock));
    });
    attempt("the clock's frequency", [&] { return audioClock->GetFrequency(&clockFrequency); });
    Release(endpoint);
    Release(devices);
    if (FAILED(result) || clockFrequency == 0) {
        *reason = Failure(step, FAILED(result) ? result : E_UNEXPECTED);
        Close();
        return false;
    }
    latencyFrames = Rescale(static_cast<std::uint64_t>(streamLatency), 10000000, SoundMixRate);
    return true;
}

void WasapiDevice::Run(FillBuffer fill) {
    // The buffer starts full, so the stream has sound from its first frame.
    Refill(fill);
    client->Start();
    StartFeeding(bufferWanted, [this, fill = std::move(fill)] { Refill(fill); });
}

void WasapiDevice::Close() {
    StopFeeding();
    if (client) client->Stop();
    Release(audioClock);
    Release(render);
    Release(client);
    if (bufferWanted) CloseHandle(bufferWanted);
    bufferWanted = nullptr;
    if (comStarted) CoUninitialize();
    comStarted = false;
}

std::optional<std::uint64_t> WasapiDevice::HeardFrame() {
    if (!audioClock) return std::nullopt;
    UINT64 position = 0;
    UINT64 readHns = 0;
    if (FAILED(audioClock->GetPosition(&position, &readHns))) return std::nullopt;
    return HeardFromAudioClock(position, clockFrequency, readHns, PerformanceCounterHns(), SoundMixRate);
}

void WasapiDevice::Refill(const FillBuffer& fill) {
    UINT32 queued = 0;
    if (FAILED(client->GetCurrentPadding(&queued)) || queued >= bufferFrames) return;
    const UINT32 room = bufferFrames - queued;
    BYTE* data = nullptr;
    if (FAILED(render->GetBuffer(room, &data))) return;
    fill(reinterpret_cast<std::int16_t*>(data), room);
    render->ReleaseBuffer(room, 0);
}
