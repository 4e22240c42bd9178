#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

#include "q4/core/AppState.h"
#include "q4/core/RadioImage.h"

namespace q4 {

// Everything the program keeps while it runs, in one owner, so that one reset() puts all of it
// back to its start-up values (tests call it before each case). The accessors the program uses
// (RadioImage(), SavedImage(), ModelCode(), BandMin(), BandMax(), DebugMode(), ComPortNumber(),
// DataFileName(), AppFolder(), HelpFile(), ChannelState()) all reach into this object.
//
// Adding a subsystem's state: declare a struct with default member values in the subsystem's
// own folder, and an accessor that returns State().part<ThatStruct>(). The part is built on first
// use and reset() assigns it a default-constructed value, so references to it stay valid and no
// table can leak from one test into the next. Nothing here needs to know the subsystem.
struct ProgramData {
    ImageBytes radioImage{};
    // The image when it was last saved, opened or created; only the modified test reads it.
    ImageBytes savedImage{};
    uint8_t modelCode = kModelSimple;
    BandLimits bandMin = kDefaultBandMin;
    BandLimits bandMax = kDefaultBandMax;
    int16_t debugMode = 0;
    uint8_t comPortNumber = 1;
    QString dataFileName = kUntitled;
    QString appFolder;
    QString helpFile;
};

class ProgramState : public ProgramData {
public:
    template <class Part>
    Part& part() {
        Slot& slot = parts_[std::type_index(typeid(Part))];
        if (!slot.object) {
            slot.object = std::make_shared<Part>();
            slot.reset = [](void* p) { *static_cast<Part*>(p) = Part{}; };
        }
        return *static_cast<Part*>(slot.object.get());
    }

    void reset();

private:
    struct Slot {
        std::shared_ptr<void> object;
        std::function<void(void*)> reset;
    };
    std::map<std::type_index, Slot> parts_;
};

ProgramState& State();

}  // namespace q4
