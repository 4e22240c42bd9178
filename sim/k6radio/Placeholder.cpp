// Keeps the k6radio library buildable until the emulator's own sources arrive; delete then.
namespace sim { int k6radioPlaceholder() { return 0; } }
