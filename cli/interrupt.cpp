#include "interrupt.h"

#include "base/stop_request.h"

#include <csignal>

namespace {

extern "C" void On_interrupt(int)
{
    Request_stop();  // a lock-free atomic store: safe in a signal handler
}

}  // namespace

void Stop_on_interrupt()
{
    struct sigaction action {};
    action.sa_handler = On_interrupt;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: if the stop is not seen (a write blocked on a full pipe),
    // a second signal still ends the process.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
