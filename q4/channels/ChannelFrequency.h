#pragma once

#include <QString>

namespace q4 {

class ChannelGridModel;

// The two ways a frequency text reaches channel n: snapped to the band limits and the raster,
// written to the grid cell and, as BCD digits, to the record, together.
//
// RX: an empty text clears the channel (cells, record, name; not its ID code). A frequency on an
// empty row creates the channel with the default options and the ID code "000". The RX and TX of
// a channel never lie on different sides of 174 MHz: a TX on the other side follows the RX.
// On return text holds the frequency text stored.
void ApplyRxFrequency(ChannelGridModel& grid, int n, QString& text);

// TX: an empty text removes the transmit frequency (and the encode tone); otherwise a TX on the
// other side of 174 MHz from the RX becomes 400.00000 or 174.00000. On return text holds the TX
// text stored.
void ApplyTxFrequency(ChannelGridModel& grid, int n, QString& text);

}  // namespace q4
