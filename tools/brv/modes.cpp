// brv modes: the screen sizes the settings dialog would offer on this display, in its order.
#include <cstdio>

#include "tools/brv/brv_common.h"
#include "kit/format.h"
#include "platform/thread_check.h"
#include "ui/display_modes.h"

#include "kit/poison.h"

namespace brv {

int RunModes(const Arguments& args) {
    if (!args.empty()) return Usage("modes takes no arguments");
    SetMainThread();
    const sDisplayOffer offer = PlatformDisplayOffer();
    if (offer.modes.empty() && offer.desktop.width <= 0) {
        std::fprintf(stderr, "brv: modes: no display to ask\n");
        return kExitFatalData;
    }
    DetectResolutions(offer);
    for (const sResolution& mode : gResolutions) PrintLine("mode", Format(L"%ix%i", mode.width, mode.height));
    return kExitDone;
}

}  // namespace brv
