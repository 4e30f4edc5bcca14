#include "platform/font_faces.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>

namespace platform {
namespace {

const FcChar8* Bytes(const std::string& text) { return reinterpret_cast<const FcChar8*>(text.c_str()); }

// A family name as fontconfig compares it when it lists fonts: blanks do not
// count, and case is folded by FcStrCmpIgnoreCase.
std::string WithoutBlanks(std::string_view name) {
  std::string text;
  for (const char c : name) {
    if (c != ' ') text += c;
  }
  return text;
}

bool HasFamily(FcPattern* font, const std::string& bareName) {
  FcChar8* family = nullptr;
  for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
    const std::string bareFamily = WithoutBlanks(reinterpret_cast<const char*>(family));
    if (FcStrCmpIgnoreCase(Bytes(bareFamily), Bytes(bareName)) == 0) return true;
  }
  return false;
}

void AddFace(FcPattern* font, InstalledFace& face) {
  FcChar8* family = nullptr;
  for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
    const std::string familyName(reinterpret_cast<const char*>(family));
    if (std::find(face.names.begin(), face.names.end(), familyName) == face.names.end()) {
      face.names.push_back(familyName);
    }
  }
  FcLangSet* languages = nullptr;
  if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch &&
      FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual) {
    face.coversJapanese = true;
  }
}

// Every font of the face named name, in the configuration's font sets. The
// sets are walked directly: FcFontList would also weigh every installed
// font's character coverage, several times the cost of the whole walk, and
// the toolkit lists the fonts once more anyway.
std::optional<InstalledFace> Collect(const std::string& name) {
  InstalledFace face;
  face.name = name;
  const std::string bareName = WithoutBlanks(name);
  bool found = false;
  for (const FcSetName setName : {FcSetSystem, FcSetApplication}) {
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, setName);
    if (fonts == nullptr) continue;
    for (int i = 0; i < fonts->nfont; ++i) {
      if (!HasFamily(fonts->fonts[i], bareName)) continue;
      found = true;
      AddFace(fonts->fonts[i], face);
    }
  }
  if (!found) return std::nullopt;
  return face;
}

}  // namespace

std::optional<InstalledFace> FindInstalledFace(std::string_view name) {
  const std::string_view one[] = {name};
  return FirstInstalledFace(one);
}

std::optional<InstalledFace> FirstInstalledFace(std::span<const std::string_view> names) {
  if (FcInit() == FcFalse) return std::nullopt;
  for (const std::string_view name : names) {
    if (auto face = Collect(std::string(name))) return face;
  }
  return std::nullopt;
}

bool AddApplicationFonts(const std::string& fontsFolder, const std::string& fallbackConfiguration) {
  // fontconfig names its configuration file only when one exists (the
  // system's, or the one FONTCONFIG_FILE names). Asked through a fresh
  // configuration, it loads nothing yet: asked through the current one, it
  // would first load the default, which without a file prints an error on
  // every start and scans a built-in list of folders.
  if (FcConfig* config = FcConfigCreate()) {
    if (FcChar8* systemFile = FcConfigGetFilename(config, nullptr)) {
      FcStrFree(systemFile);
    } else if (FcConfigParseAndLoad(config, Bytes(fallbackConfiguration), FcTrue) == FcTrue &&
               FcConfigBuildFonts(config) == FcTrue) {
      FcConfigSetCurrent(config);  // takes a reference of its own
    }
    FcConfigDestroy(config);
  }
  if (FcInit() == FcFalse) return false;
  return FcConfigAppFontAddDir(nullptr, Bytes(fontsFolder)) == FcTrue;
}

}  // namespace platform
