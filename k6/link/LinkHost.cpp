#include "k6/link/LinkHost.h"

namespace k6 {
namespace {
LinkHost* installedHost = nullptr;
MSComm* installedComm = nullptr;
}  // namespace

LinkHost& TheLinkHost() {
    return installedHost ? *installedHost : DefaultLinkHost();
}

void SetLinkHost(LinkHost* host) {
    installedHost = host;
}

MSComm& ComCommun() {
    return installedComm ? *installedComm : TheLinkHost().comCommun();
}

void SetComCommun(MSComm* comm) {
    installedComm = comm;
}

}  // namespace k6
