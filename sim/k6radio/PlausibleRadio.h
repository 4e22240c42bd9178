#pragma once

#include "sim/k6radio/RadioEmulator.h"

namespace k6::emu {

// Identity of the model the programmer supports: software ID 10 36 06 68 66 (version 10, year 3
// month 6, day 6, code 102), no dealer marker, firmware flag clear.
QByteArray PlausibleRadioId();

// Fills the emulator like a radio fresh from the bench: that identity, band limits 136-174 and
// 400-480 MHz, and a few channels; every other FLASH byte erased (0xFF).
void FillPlausibleRadio(RadioEmulator& radio);

}  // namespace k6::emu
