#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace k6 {

// The program's one state object. Every program-wide table or value (the images, the link's
// state, the channel tables, the shell's values, a window that lives as long as the program) is a
// part of it, so one reset() puts the whole program back to its start and a test fixture cannot
// forget a table.
//
// A subsystem hangs its own state on it without touching this file:
//
//     struct SettingsPages { int CurrentPage = 0; ... };            // in the subsystem's header
//     SettingsPages& SettingsData() { return State().part<SettingsPages>(); }
//
// part<T>() makes the part on first use from T{}. reset() puts each part back in place, so
// references handed out stay valid: by `value.reset()` when T has such a member (for parts that
// own windows or cannot be assigned), else by `value = T{}`. Parts are reset in the reverse order
// of their first use, so a window made after the data it shows goes first.
class ProgramState {
public:
    template <class T>
    T& part() {
        const std::size_t id = TypeId<T>::value;
        if (id >= slots_.size()) slots_.resize(id + 1);
        if (!slots_[id]) {
            slots_[id] = std::make_unique<Holder<T>>();
            order_.push_back(id);
        }
        return static_cast<Holder<T>&>(*slots_[id]).value;
    }

    void reset();

private:
    struct Slot {
        virtual ~Slot() = default;
        virtual void reset() = 0;
    };
    template <class T>
    struct Holder final : Slot {
        T value{};
        void reset() override {
            if constexpr (requires(T & t) { t.reset(); })
                value.reset();
            else
                value = T{};
        }
    };

    static std::size_t nextTypeId();
    template <class T>
    struct TypeId {
        static inline const std::size_t value = nextTypeId();
    };

    std::vector<std::unique_ptr<Slot>> slots_;  // by type id; empty until first use
    std::vector<std::size_t> order_;            // type ids in order of first use
};

ProgramState& State();

}  // namespace k6
