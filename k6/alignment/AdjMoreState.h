#pragma once

#include "k6/alignment/AdjMoreFields.h"

namespace k6 {

// Program-wide values of the parameter page.
struct AdjMoreState {
    // -1 while the controls load from the image: the page's value handlers then write nothing.
    int AdjMoreFilling = 0;

    void reset() { *this = AdjMoreState{}; }
};
AdjMoreState& AdjMoreData();

// A value handler's store into the FLASH image; writes nothing while the page is loading.
bool StoreAdjMore(const AdjField& f, int value, const AdjSibling& sibling = {});

}  // namespace k6
