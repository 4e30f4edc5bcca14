#pragma once
// One adapter per kind of component in the window's design: how the Qt front
// end creates and places it, puts a setting's value in and takes it out, and
// names it for screen readers. TMainForm walks design::kLayout and asks the adapter of each
// row's kind; nothing else in the window switches on the kind.

#include <string_view>

#include <QString>

#include "design/window.h"
#include "form/view.h"

class QLineEdit;
class QWidget;

namespace ui {

// What the components built so far leave for the next one: a label names the
// control after it, an up-down shows its position in the edit before it.
struct Preceding {
  QString label;
  QLineEdit* edit = nullptr;
};

class ControlAdapter : public form::SettingAdapter<QWidget*, const QWidget*> {
 public:
  // The widget of part inside parent; the caller places, names and links it
  // and puts a setting's design value in.
  virtual QWidget* Create(const design::Component& part, QWidget* parent, const Preceding& before) const = 0;

  // Puts the widget at its design place in its parent.
  virtual void Place(QWidget* widget, const design::Component& part) const;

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
