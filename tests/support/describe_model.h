// A plain description of the whole model, one entry a line, for comparing
// what the reader made with what a test expects:
//   setting logdir 'text'     (only the settings that differ from their defaults)
//   index 'name'
//   mime 'ext' 'type'
//   user 'name' 'password' level flags       (global users)
//   server 'name' port
//    vhost 'pattern' priority
//     path 'virtual' 'actual' r d s f
//    user 'name' 'password' level flags
#pragma once

#include <string>

#include "model/basic_settings.h"

std::string describe_model(const BasicSettings& settings);
