/*
 * Holds fixed interface texts in three languages; the index values have gaps, so a lookup has to
 * compare the index field and cannot use the position of a row.
 */
#include "k6/shell/SoftFaceTextTable.h"

namespace k6 {
namespace {

// {index, simplified Chinese, traditional Chinese, English}
constexpr SoftFaceRow kRows[] = {
    {16, "HarrowbyZR-5对讲机写频软件", "HarrowbyZR-5對講機寫頻軟體", "Harrowby ZR-5 Radio Software"},
    {68, "Language has changed, you need to restart the software.",
     "Language has changed, you need to restart the software.",
     "Language has changed, you need to restart the software."},
    {70, "提示", "提示", "Notice"},
    {94, "就绪", "就緒", "Ready"},
};

}  // namespace

std::span<const SoftFaceRow> SoftFaceRows() { return kRows; }

}  // namespace k6
