#pragma once
// The installed font faces, as the system's font configuration knows them.
// A face has a name in each language its maker gave one (IPAPGothic is also
// "IPA Pゴシック"), and a toolkit lists it under one of them only, chosen by
// the user's locale: looking a face up by one fixed name through the toolkit
// finds it in some locales and not in others. Here it is found by any name.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct InstalledFace {
  std::string name;                // the name it was looked up by
  std::vector<std::string> names;  // every family name of the face, UTF-8
  bool coversJapanese = false;     // has the glyphs of Japanese text
};

// The installed face one of whose family names is name (compared as the font
// configuration does: case and blanks ignored), if any.
std::optional<InstalledFace> FindInstalledFace(std::string_view name);

// The first of names that FindInstalledFace finds, if any: one walk over the
// installed fonts, without asking the font configuration for a list.
std::optional<InstalledFace> FirstInstalledFace(std::span<const std::string_view> names);

// For a copy that carries its own fonts (the portable download): the faces in
// fontsFolder join the installed ones for every look-up in this process, the
// toolkit's included, since all of them ask the same fontconfig. Where the
// system has no font configuration at all (no fonts.conf), the file
// fallbackConfiguration stands in for it; otherwise that file is not read.
// Nothing goes into the environment, so programs started from here see the
// system as it is. Call it before anything asks for a font: a toolkit lists
// the fonts once. False when the folder could not be added.
bool AddApplicationFonts(const std::string& fontsFolder, const std::string& fallbackConfiguration);

}  // namespace platform
