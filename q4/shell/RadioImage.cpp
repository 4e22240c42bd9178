/*
 * Holds the one shared radio image, zero-filled at first use.
 */
#include "q4/shell/RadioImage.h"

namespace q4 {

ImageBytes& RadioImage() {
    static ImageBytes image{};
    return image;
}

}  // namespace q4
