#pragma once
// For the crash-consistency tests: with the environment variable LUMBERLANE_STOP_AT set to the name
// of a point of a save, the process ends the moment the save reaches that point, with status 86
// and no clean-up of any kind, as a kill or a power cut would end it. Unset, nothing happens.
//   site-save-start      a site save begins; nothing is written yet
//   site-file-written    the site's .sav is on the disk; the progress record is not yet
//   site-save-done       both files are written
namespace BaseAssets {

inline constexpr int StoppedStatus = 86;
void StopIfAskedAt(const char* point);

}  // namespace BaseAssets
