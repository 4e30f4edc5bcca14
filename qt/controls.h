#pragma once
// One adapter per kind of component in the window's design: how the Qt front
// end creates and places it and puts a setting's value in and takes it out.
// TMainForm walks design::kLayout and asks the adapter of each row's kind;
// nothing else in the window switches on the kind.

#include <string_view>

#include <QString>

#include "design/window.h"
#include "form/view.h"

class QWidget;

namespace qt {

class ControlAdapter : public form::SettingAdapter<QWidget*, const QWidget*> {
 public:
  // The widget of part inside parent, after before (the widget of the row
  // before); the caller places, names and links it and puts a setting's
  // design value in.
  virtual QWidget* Create(const design::Component& part, QWidget* parent, QWidget* before) const = 0;

  // Puts the widget at its design place in its parent.
  virtual void Place(QWidget* widget, const design::Component& part) const;
};

const ControlAdapter& AdapterFor(design::Kind kind);

// A design text for Qt.
QString Utf8(std::string_view text);

}  // namespace qt
