#pragma once

// Parameter IDs and display names, shared by the processor, the stage and the editor.
// The IDs are stored in every saved project: never change them.
inline constexpr const char* ON_ID = "on";
inline constexpr const char* VOLUME_ID = "volume";
inline constexpr const char* BASS_ID = "bass";
inline constexpr const char* TREBLE_ID = "treble";

inline constexpr const char* ON_NAME = "On";
inline constexpr const char* VOLUME_NAME = "Volume";
inline constexpr const char* BASS_NAME = "Bass";
inline constexpr const char* TREBLE_NAME = "Treble";
