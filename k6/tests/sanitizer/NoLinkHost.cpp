// The sanitizer suite leaves out the memory-editor window that stands behind the link when no
// host is installed; a case that reaches for it without a fake host of its own fails here.
#include <gtest/gtest.h>

#include <cstdlib>

#include "k6/link/LinkHost.h"

namespace k6 {

LinkHost& DefaultLinkHost() {
    ADD_FAILURE() << "the link asked for the memory-editor window, which this suite does not build";
    std::abort();
}

// Nothing to repaint: there is no memory editor in this suite.
LinkHost* LoadedDefaultLinkHost() {
    return nullptr;
}

}  // namespace k6
