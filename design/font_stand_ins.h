#pragma once
// The faces that may stand in for the window font (kWindow.fontName) where it
// is not installed, best first: the Japanese proportional faces Debian
// packages, closest in metrics first, then the fixed-width faces of the same
// packages, then a face that has the glyphs and little else. A front end takes
// the first one installed; each is named by its Latin family name.

#include <string_view>

namespace design {

inline constexpr std::string_view kWindowFontStandIns[] = {
    "IPAPGothic",        // fonts-ipafont-gothic, metric-compatible
    "IPAexGothic",       // fonts-ipaexfont-gothic
    "VL PGothic",        // fonts-vlgothic
    "TakaoPGothic",      // fonts-takao-gothic
    "Noto Sans CJK JP",  // fonts-noto-cjk
    "UmePGothic",        // fonts-horai-umefont
    "IPAGothic",         // the fixed-width faces of the same packages
    "VL Gothic",
    "Droid Sans Fallback",  // fonts-droid-fallback
};

}  // namespace design
