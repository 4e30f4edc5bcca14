#pragma once
// Identifiers of the executable's own resources (data/windows/ferrowick-config.rc.in),
// shared by the resource script and the code: plain macros, which the
// resource compiler's preprocessor understands.

// The application icon: the first icon group, the one Explorer shows for the file.
#define FERROWICK_APPLICATION_ICON 1
