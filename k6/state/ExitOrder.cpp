/*
 * Keeps joined windows in a list in the program state, purged of destroyed ones at each access,
 * and hands out a rank-sorted copy.
 */
#include "k6/state/ExitOrder.h"

#include <QWidget>

#include <algorithm>
#include <vector>

#include "k6/state/ProgramState.h"

namespace k6 {
namespace {

struct ExitOrderPart {
    struct Entry {
        ExitRank rank;
        QPointer<QWidget> window;
    };
    std::vector<Entry> windows;  // in the order they joined
};

std::vector<ExitOrderPart::Entry>& Joined() {
    std::vector<ExitOrderPart::Entry>& windows = State().part<ExitOrderPart>().windows;
    std::erase_if(windows, [](const ExitOrderPart::Entry& e) { return e.window.isNull(); });
    return windows;
}

}  // namespace

void JoinExitOrder(QWidget& window, ExitRank rank) {
    Joined().push_back({rank, &window});
}

QList<QPointer<QWidget>> WindowsInExitOrder() {
    std::vector<ExitOrderPart::Entry> windows = Joined();
    // Must be stable to keep joining order within a rank: ranks 3, 0, 3 become 0, first 3, second
    // 3.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const auto& a, const auto& b) { return a.rank < b.rank; });
    // Still QPointers, so a window destroyed while the caller walks the list reads as null.
    QList<QPointer<QWidget>> order;
    for (const auto& e : windows) order << e.window;
    return order;
}

}  // namespace k6
