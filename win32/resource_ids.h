#pragma once
// Identifiers of the executable's own resources (data/windows/ferrowick-config.rc.in),
// shared by the resource script and the code: plain macros, which the
// resource compiler's preprocessor understands.

// The application icon: the first icon group, the one Explorer shows for the file.
#define FERROWICK_APPLICATION_ICON 1

// The message dialog (win32/message_dialog.cpp) and its icon and text; its
// button is IDOK.
#define FERROWICK_MESSAGE_DIALOG 100
#define FERROWICK_MESSAGE_ICON 101
#define FERROWICK_MESSAGE_TEXT 102
