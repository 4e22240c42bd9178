#pragma once

namespace q4 {

// What the tuning window asks of the main window that owns its login.
class TuningWindowHost {
public:
    virtual ~TuningWindowHost() = default;
    // File > New: asks whether all data may be cleared; true when a new image was built (from
    // the current band limits), false when the user kept the old one.
    virtual bool NewDataFile() = 0;
};

}  // namespace q4
