/*
 * Decides which host and serial control the link uses: an installed pointer wins, and without one
 * the call falls back to the memory editor or the host's own control.
 */
#include "k6/link/LinkHost.h"
#include "k6/state/ProgramState.h"

namespace k6 {
namespace {
struct InstalledLink {
    LinkHost* host = nullptr;
    MSComm* comm = nullptr;
};
InstalledLink& installed() {
    return State().part<InstalledLink>();
}
}  // namespace

LinkHost& TheLinkHost() {
    LinkHost* host = installed().host;
    return host ? *host : DefaultLinkHost();
}

// Asks only for an already loaded editor, since TheLinkHost could load one.
void ShowFlashEdits(int first, int last) {
    LinkHost* host = installed().host;
    if (!host) host = LoadedDefaultLinkHost();
    if (host) host->ShowFlashBytes(first, last);
}

void SetLinkHost(LinkHost* host) {
    installed().host = host;
}

MSComm& ComCommun() {
    MSComm* comm = installed().comm;
    return comm ? *comm : TheLinkHost().comCommun();
}

void SetComCommun(MSComm* comm) {
    installed().comm = comm;
}

}  // namespace k6
