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

}  // namespace platform
