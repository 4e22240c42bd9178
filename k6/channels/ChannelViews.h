#pragma once

#include <QObject>

#include "k6/channels/BandLimits.h"

namespace k6 {

// What the channel memory tells the views around its grid when it refreshes them. The channel
// window and the settings pages connect to it; nothing connected, nothing happens.
class ChannelViews : public QObject {
    Q_OBJECT
public:
    // As at program start: nobody listens.
    void reset() { disconnect(); }

signals:
    void gridReloading();   // the grid is about to be filled anew from the image: drop open edits
    void toneBoxDropped();  // the floating tone box cboGridChCtdcs must go: its channel changed
    void optionsReload();   // the settings pages load from the image (frmChMem.InitOpt)
    void bandBoxesShown(const k6::BandBoxTexts& texts);  // FreBandSol, ShowFreRange set the band boxes
};
ChannelViews& ChannelViewSignals();

}  // namespace k6
