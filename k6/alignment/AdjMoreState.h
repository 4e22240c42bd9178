#pragma once

#include <QStringList>

#include "k6/alignment/AdjMoreFields.h"

namespace k6 {

// Program-wide values of the parameter page.
struct AdjMoreState {
    // -1 while the controls load from the image: the page's value handlers then write nothing.
    int AdjMoreFilling = 0;
    // Names of the radio's menu entries: image value v stands for name v (list entry v + 1,
    // after "无"). Nothing in the program fills it, so the menu grid offers only "无".
    QStringList MenuNameList;

    void reset() { *this = AdjMoreState{}; }
};
AdjMoreState& AdjMoreData();

// A value handler's store into the FLASH image; writes nothing while the page is loading.
bool StoreAdjMore(const AdjField& f, int value, const AdjSibling& sibling = {});

}  // namespace k6
