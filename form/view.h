#pragma once
// What the form core (form/main_form.h) needs of the window on one system:
// the setting controls by id, the caption, the description line, the
// dialogs and the sound. A front end implements it over its widgets; the
// display-free front end over plain values; the tests over a fake that
// records every call. Texts and file names are UTF-8; a text row's text is in
// the configuration code page.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "config/settings.h"
#include "design/window.h"

namespace form {

class View : public config::SettingControls {
 public:
  // The window's caption.
  virtual void SetCaption(std::string_view caption) = 0;

  // The description line's text.
  virtual void SetHintText(std::string_view text) = 0;

  // The open dialog, modal to the whole program and placed at
  // OpenDialogOrigin, starting at fileName (may be empty): the chosen file's
  // full path, nullopt when cancelled.
  virtual std::optional<std::string> ExecuteOpenDialog(const std::string& fileName) = 0;

  // The system's exclamation sound.
  virtual void Beep() = 0;

  // The message dialog: the error icon, title, text and one OK button (Enter
  // and Esc); returns when the user has closed it.
  virtual void ShowMessage(std::string_view title, std::string_view text) = 0;

  // The exception display: the system's message box with the error icon,
  // titled with the application title, modal to the whole program; returns
  // when the user has closed it.
  virtual void ShowException(std::string_view text) = 0;

  // The platform's name where nobody can see the window (no display, or Qt's
  // offscreen and minimal platforms); nullopt where somebody can. Nobody could
  // answer a dialog there, so the form asks for none: each dialog becomes a
  // line on standard error, and the open dialog counts as cancelled.
  virtual std::optional<std::string> UnseenPlatform() const { return std::nullopt; }
};

// The one of perKind (a tuple of one object per kind, in the order of Kind)
// that serves `kind`, as Base: a front end keeps its adapters so, and nothing
// switches on the kind.
template <typename Base, typename PerKind>
const Base& ForKind(const PerKind& perKind, design::Kind kind) {
  static_assert(std::tuple_size_v<PerKind> == design::kKindCount, "one object per kind");
  return *std::apply(
      [kind](const auto&... each) {
        const Base* const all[] = {&each...};
        return all[static_cast<std::size_t>(kind)];
      },
      perKind);
}

// How a front end hands a setting's value into and out of the control it
// created for one kind of component (Control, and ConstControl to read it).
// The value: check state (1/0), radio index (-1 = none) or position; a text
// row's text as bytes in the configuration code page. A kind that holds no
// such value gives 0 or the empty text and ignores what it is given.
template <typename Control, typename ConstControl = Control>
class SettingAdapter {
 public:
  virtual ~SettingAdapter() = default;
  virtual std::int32_t Value(ConstControl) const { return 0; }
  virtual void SetValue(Control, std::int32_t) const {}
  virtual std::string Text(ConstControl) const { return {}; }
  virtual void SetText(Control, std::string_view) const {}
};

// A view whose setting controls are a front end's widgets, one per setting
// (Self::ControlOf), each served by the adapter of its kind
// (Self::AdapterFor): how both front ends hand values in and out.
template <typename Self>
class AdaptedView : public View {
 public:
  std::int32_t Value(config::SettingId id) const override { return AdapterOf(id).Value(Of(id)); }
  void SetValue(config::SettingId id, std::int32_t value) override { AdapterOf(id).SetValue(Of(id), value); }
  std::string Text(config::SettingId id) const override { return AdapterOf(id).Text(Of(id)); }
  void SetText(config::SettingId id, std::string_view text) override { AdapterOf(id).SetText(Of(id), text); }

 private:
  static const auto& AdapterOf(config::SettingId id) {
    return Self::AdapterFor(design::KindOf(config::SettingOf(id).encoding));
  }
  decltype(auto) Of(config::SettingId id) const { return static_cast<const Self&>(*this).ControlOf(id); }
};

}  // namespace form
