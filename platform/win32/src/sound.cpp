/*
 * Plays a sound file, or a start sound synthesised here, by running an external command-line
 * player. A request is checked first, then offered to RecordLaunch, and only if that declines is a
 * player looked up and spawned. The start sound is built in memory as a WAV image and stored in
 * the runtime folder on first use. A missing player or an unwritable start sound still counts as
 * success, only a silent one.
 */
#include "win32/sound.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "filesystem_path.h"
#include "runtime_folder.h"
#include "process_spawn.h"
#include "win32/error.h"
#include "win32/process.h"
#include "win32/waitable.h"

namespace {

constexpr wchar_t kStartAlias[] = L"SystemStart";

// RIFF numbers go low byte first: 22050 (0x5622) is written as 22 56.
void WavPut16(std::vector<uint8_t> &out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void WavPut32(std::vector<uint8_t> &out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The start sound: two short rising tones, 16-bit mono PCM at 22050 Hz.
std::vector<uint8_t> StartSoundWav() {
  constexpr uint32_t kRate = 22050;
  std::vector<int16_t> samples;
  for (double frequency : {660.0, 880.0}) {
    const int count = static_cast<int>(kRate * 0.12);
    for (int i = 0; i < count; ++i) {
      // The volume climbs over the first 200 samples, about 9 ms, and falls over the last 200:
      // sample 0 is silent, sample 100 is at half volume.
      double fade = std::min(1.0, std::min(i, count - i) / 200.0);  // no clicks at the edges
      samples.push_back(static_cast<int16_t>(8000 * fade * std::sin(2 * M_PI * frequency * i / kRate)));
    }
  }
  // Two bytes per sample: each tone has 22050 * 0.12 = 2646 samples, so both together take 10584
  // bytes.
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> wav;
  for (char c : std::string("RIFF")) wav.push_back(static_cast<uint8_t>(c));
  // The RIFF size leaves out its own tag and size field: the 44-byte header less 8 gives 36.
  WavPut32(wav, 36 + dataSize);
  for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(c));
  WavPut32(wav, 16);
  WavPut16(wav, 1);  // PCM
  WavPut16(wav, 1);  // mono
  WavPut32(wav, kRate);
  // Bytes per second; this, the 2 bytes per frame and the 16 bits per sample below must change
  // together with the sample format.
  WavPut32(wav, kRate * 2);
  WavPut16(wav, 2);
  WavPut16(wav, 16);
  for (char c : std::string("data")) wav.push_back(static_cast<uint8_t>(c));
  WavPut32(wav, dataSize);
  for (int16_t s : samples) WavPut16(wav, static_cast<uint16_t>(s));
  return wav;
}

// The start sound's file in the private runtime folder, written once per
// process (beside it, then renamed over any earlier one, so a player never
// reads half a file); empty when it cannot be written.
std::string StartSoundPath() {
  // A failed attempt is not repeated: the path then stays empty for the life of the process.
  static std::once_flag once;
  static std::string path;
  std::call_once(once, [] {
    const std::string &folder = win32::detail::RuntimeFolder();
    if (folder.empty()) return;
    std::string file = folder + "/start-sound.wav";
    // The process id keeps two processes that start together from writing into the same temporary
    // file.
    std::string temporary = file + ".tmp-" + std::to_string(getpid());
    std::vector<uint8_t> wav = StartSoundWav();
    FILE *out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) return;
    bool ok = std::fwrite(wav.data(), 1, wav.size(), out) == wav.size();
    // fclose stands first so that the file is closed even after a short write; it also reports
    // errors that appear only when the buffer is flushed.
    ok = std::fclose(out) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), file.c_str()) == 0)
      path = file;
    else
      std::remove(temporary.c_str());
  });
  return path;
}

// The system's sound player; empty when there is none.
std::string Player() {
  for (const char *name : {"paplay", "aplay"})
    if (win32::detail::FindInPath(name)) return name;
  return std::string();
}

}  // namespace

BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags) {
  const bool isFile = (flags & SND_FILENAME) != 0;
  const bool isAlias = (flags & SND_ALIAS) != 0;
  // Exactly one of the two kinds must be given; neither or both is refused.
  if (sound == nullptr || module != nullptr || isFile == isAlias) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path;
  if (isFile) {
    struct stat info;
    if (!win32::ToFileSystemPath(sound, path) || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
  } else if (std::wstring(sound) != kStartAlias) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // Comes after the checks, so a bad request fails the same way whether or not launches are
  // recorded, and before StartSoundPath, so a recorded one writes no file.
  if (win32::detail::RecordLaunch(win32::LaunchRequest{L"PlaySoundW", sound, L"", flags, {}})) return TRUE;
  if (isAlias) path = StartSoundPath();
  std::string player = Player();
  if (path.empty() || player.empty()) return TRUE;  // nothing to play it with: silence
  std::shared_ptr<win32::Signal> ended = win32::detail::Spawn({player, path}, true, nullptr);
  // Without SND_ASYNC the caller blocks until the player ends; a failed spawn gives no signal to
  // wait for and still returns TRUE.
  if (ended && (flags & SND_ASYNC) == 0) ended->Wait(INFINITE);
  return TRUE;
}
