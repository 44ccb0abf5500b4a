#include "platform/intuition/backend_options.h"

namespace intuition {

std::string take_backend_options(int*, char**) { return ""; }

const char* backend_options_usage() { return ""; }

}  // namespace intuition
