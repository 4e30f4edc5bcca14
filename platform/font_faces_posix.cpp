#include "platform/font_faces.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace platform {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

}  // namespace

std::optional<InstalledFace> FindInstalledFace(const std::string& name) {
  if (FcInit() == FcFalse) return std::nullopt;
  const std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  const std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, FC_LANG, nullptr));
  // A list, not a match: a match always answers with some face.
  const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
  if (fonts == nullptr || fonts->nfont == 0) return std::nullopt;

  InstalledFace face;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcChar8* family = nullptr;
    for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k) {
      const std::string familyName(reinterpret_cast<const char*>(family));
      if (std::find(face.names.begin(), face.names.end(), familyName) == face.names.end()) {
        face.names.push_back(familyName);
      }
    }
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(fonts->fonts[i], FC_LANG, 0, &languages) == FcResultMatch &&
        FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual) {
      face.coversJapanese = true;
    }
  }
  return face;
}

}  // namespace platform
