#pragma once
// The screen density a window is shown at and the outer size its frame needs
// there. Windows 10 gives each screen its own density and scales a window's
// frame with it; older systems have one density for all screens, and lack the
// functions that tell a window's, so these fall back to the system's.

#include <windows.h>

namespace win32 {

// The pixels per inch of the screen the window is on as the system sees it
// for this program; 0 when the system reports none.
int WindowDensity(HWND window);

// The outer size of the window, by its styles, for a client area of `client`
// at pixelsPerInch. Only an estimate where the system draws the frame at
// another density than the one asked for.
SIZE OuterSize(HWND window, SIZE client, int pixelsPerInch);

}  // namespace win32
