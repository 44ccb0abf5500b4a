// The toolkit's standard options that the desktop editor was given, kept
// for the application that LockPubScreen makes.
#pragma once

namespace intuition {

// The value of the option `name` ("-display", say) as it was given, or none.
const char* kept_option(const char* name);

// The program's name and the options kept, for the application: a count
// and a list ended by a null pointer, which stay while the program runs.
int kept_argument_count();
char** kept_arguments();

}  // namespace intuition
