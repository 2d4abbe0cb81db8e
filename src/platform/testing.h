// Switches and readings for the tests, the benchmarks and the headless
// driver; the game itself never includes this. Each takes effect on the
// platform's shared state and stays until set again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/draw.h"
#include "platform/joystick.h"

namespace plat {

// ---- Clock ----

// Switching the fake clock on starts it at 0; switching it off returns to
// the real clock. SleepMs then advances it instead of sleeping. Safe from any
// thread.
void SetFakeClock(bool on);
bool IsFakeClock();
void AdvanceFakeClock(std::uint32_t ms);
void SetFakeTime(std::uint32_t ms);
// A fixed time of day for GetTimeOfDaySeconds until cleared.
void SetFakeTimeOfDay(std::int64_t seconds);
void ClearFakeTimeOfDay();

// ---- Display ----

// Takes the surface's memory away as a mode switch does.
void SimulateLoss(Surface& surface);
// The surface's pixel rows packed without padding, read without a lock.
std::vector<std::uint8_t> ReadPixels(const Surface& surface);
// The front surface's picture as 0xAARRGGBB, packed rows: what presentation shows.
bool RenderFrontToArgb(std::vector<std::uint32_t>* out, int* width, int* height);
// How often the screen was presented (counted also without a window).
std::uint64_t PresentCount();
// Called at every presentation, with or without a window (null: none).
void SetPresentObserver(std::function<void()> observer);
void SetPitchPadding(int bytes);  // offscreen rows this many bytes wider
void SetVideoMemoryBudget(std::size_t bytes);
void SimulateBusy(int calls);  // the next calls of Lock, Blt, BltFast, Flip answer busy
void SimulateLossOfAll(bool systemMemoryToo);

// ---- Sound ----

// What opening the output opens: a device when one opens, else the clock
// (the default); the clock only; or nothing, playback moving only by
// PullAudio, at the given rate. Takes effect at the next opening of a closed
// output.
enum class AudioOutput { Auto, Clock, Manual };
void SetAudioOutput(AudioOutput output, std::uint32_t manualRate = 44100);
// Mixes the next frames into interleaved stereo samples (left, right), as
// the device would receive them; only with the Manual output, else silence.
void PullAudio(std::span<std::int16_t> stereo);

// ---- Input ----

// Makes a device read the given position instead of the hardware; nullopt
// gives the hardware back.
void SetJoystickOverride(int device, std::optional<JoystickPos> pos);

// How often ShowCursor was called each way.
struct CursorCalls {
  int shows = 0;
  int hides = 0;
};
CursorCalls GetCursorCalls();

// ---- Settings ----

// How often the settings file has been written by this process.
std::uint64_t SettingsWriteCount();

// ---- 3D ----

// The number of faces and decals drawn by the last Render.
struct RmRenderStats {
  int faces = 0;
  int decals = 0;
};
RmRenderStats RmLastRenderStats();

}  // namespace plat
