#pragma once
// One adapter per kind of component in the window's design: how the Qt front
// end creates and places it, puts a setting's value in and takes it out, and
// names it for screen readers. TMainForm walks design::kLayout and asks the adapter of each
// row's kind; nothing else in the window switches on the kind.

#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

#include "design/window.h"

class QLineEdit;
class QWidget;

namespace ui {

// What the components built so far leave for the next one: a label names the
// control after it, an up-down shows its position in the edit before it.
struct Preceding {
  QString label;
  QLineEdit* edit = nullptr;
};

class ControlAdapter {
 public:
  virtual ~ControlAdapter() = default;

  // The widget of part inside parent, at its design value when it shows a
  // setting; the caller places, names and links it.
  virtual QWidget* Create(const design::Component& part, QWidget* parent, const Preceding& before) const = 0;

  // Puts the widget at its design place in its parent.
  virtual void Place(QWidget* widget, const design::Component& part) const;

  // A setting's value: check state (1/0), radio index (-1 = none) or position;
  // a text row's text as bytes in the configuration code page. A kind that
  // holds no such value gives 0 or the empty text and ignores what it is given.
  virtual std::int32_t Value(const QWidget*) const { return 0; }
  virtual void SetValue(QWidget*, std::int32_t) const {}
  virtual std::string Text(const QWidget*) const { return {}; }
  virtual void SetText(QWidget*, std::string_view) const {}

  // What a screen reader announces: the caption by default.
  virtual QString AccessibleName(const design::Component& part, const QWidget* parent,
                                 const Preceding& before) const;

  // What the component leaves for the ones after it.
  virtual void Remember(QWidget*, const design::Component&, Preceding&) const {}
};

const ControlAdapter& AdapterFor(design::Kind kind);

// A design text for Qt.
QString Utf8(std::string_view text);

}  // namespace ui
