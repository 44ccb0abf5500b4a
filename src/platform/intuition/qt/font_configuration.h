// The font configuration, loaded ahead of the first text.
#pragma once

#include <thread>

namespace intuition {

// Loads the system's font configuration on a thread of its own while it
// lives, and waits for the load to end when it goes. The load (the
// configuration files and the font caches) takes a few milliseconds that
// the first text drawn would otherwise wait for; made before the Qt
// application, it goes on while the application connects to the display.
// Where no thread can be started, Qt loads the configuration itself, as it
// would anyway.
class FontConfigurationLoad {
public:
    FontConfigurationLoad();
    ~FontConfigurationLoad();
    FontConfigurationLoad(const FontConfigurationLoad&) = delete;
    FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

private:
    std::thread loading_;
};

}  // namespace intuition
