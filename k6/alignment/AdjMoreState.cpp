/*
 * Keeps the parameter page's values in the program state and drops the page's stores while
 * AdjMoreFilling is -1.
 */
#include "k6/alignment/AdjMoreState.h"

#include "k6/link/Images.h"
#include "k6/state/ProgramState.h"

namespace k6 {

AdjMoreState& AdjMoreData() {
    return State().part<AdjMoreState>();
}

bool StoreAdjMore(const AdjField& f, int value, const AdjSibling& sibling) {
    if (AdjMoreData().AdjMoreFilling == -1) return false;
    return StoreAdjField(f, value, FlashView(), sibling);
}

}  // namespace k6
