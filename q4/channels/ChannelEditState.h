#pragma once

#include <QString>

#include <array>

#include "q4/channels/ChannelFields.h"

namespace q4 {

// Program-wide state of the channel editor, shared by the grid, its editors, the channel
// commands and the single-channel panel.
struct ChannelEditState {
    int currentChannel = 1;       // 1-256: the channel every editor, command and panel field acts on
    int currentColumn = 1;        // 1-14: the grid's current column
    QString editOldText;          // a field's text when its edit began; an unchanged text is not applied
    QString guiLastField;         // the panel box changed last: "Channel", "Rx", "Tx", "Name", "Code" or ""
    bool singleClickEdit = true;  // a single click opens an editor; otherwise a double click does
    std::array<bool, kGridColumnCount> gridColumnVisible{true, true, true, true, true, true, true, true,
                                                         true, true, true, true, true, true, true};
};

ChannelEditState& ChannelState();
// Back to the start-up values (tests, File > New uses its own steps).
void ResetChannelState();

}  // namespace q4
