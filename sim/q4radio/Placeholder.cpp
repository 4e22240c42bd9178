// Keeps the q4radio library buildable until the emulator's own sources arrive; delete then.
namespace sim { int q4radioPlaceholder() { return 0; } }
