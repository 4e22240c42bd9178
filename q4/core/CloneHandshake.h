#pragma once

// The 7-character text that puts the radio into programming mode. Kept in this small
// header on its own so the radio emulator can share it without sharing any frame code.

namespace q4 {

constexpr int kCloneHandshakeLength = 7;

// Starts with 'P' (0x50), which is none of the other frames' first bytes (0x02, 0x06, 'R',
// 'W', 'E'), so a radio already in programming mode still recognises a repeated handshake.
constexpr char kCloneHandshake[kCloneHandshakeLength + 1] = "PQ4PROG";

// Settings value (QSettings) that replaces the text for a cable or radio that expects
// another one; a value that is not 7 printable ASCII characters, or that starts like
// another frame, is ignored.
constexpr char kCloneHandshakeSettingsKey[] = "Clone/Handshake";

}  // namespace q4
