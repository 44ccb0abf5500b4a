#include "platform/intuition/qt/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace intuition {

FontConfigurationLoad::FontConfigurationLoad() {
    try {
        loading_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // Qt loads it when it first needs it.
    }
}

FontConfigurationLoad::~FontConfigurationLoad() {
    if (loading_.joinable()) {
        loading_.join();
    }
}

}  // namespace intuition
