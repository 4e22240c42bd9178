#pragma once

namespace k6 {

// Largest blocks one frame of the engine carries: 1501 send bytes less 13 of head, space,
// address, length and check; 1501 expected reply tokens less 11 of reply head and echo.
constexpr int kRamWriteChunkMax = 1488;
constexpr int kRamReadChunkMax = 1490;

// The four RAM block transfers of the memory editor; the block comes from the window's range
// lists. A block longer than one frame carries goes as several frames in the same session; a
// read block lands in the image only when all its frames arrived.
// Outcome in Link().ComErr.
void ComWriteInRam();
void ComReadInRam();
void ComWriteExtRam();
void ComReadExtRam();

}  // namespace k6
