#include "qt/main_window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "design/text_rules.h"
#include "design/window.h"
#include "form/hint.h"
#include "form/keys.h"
#include "qt/application.h"
#include "qt/controls.h"
#include "qt/dialogs.h"

namespace qt {
namespace {

using qt::Utf8;

// Only a plain Enter, on either key, may click a button: Qt would click on
// keypad Enter whatever else is held, and a focused button on Shift/Ctrl/Alt+Enter.
bool ModifiedEnter(const QKeyEvent* key) {
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  const auto held = key->modifiers() & ~Qt::KeypadModifier;
  // Meta and the like count as Alt does.
  return !form::EnterMayClick(held & Qt::ShiftModifier, held & Qt::ControlModifier,
                              (held & ~(Qt::ShiftModifier | Qt::ControlModifier)) != 0);
}

// Gives widget, and the parts of it that take the focus (radio items,
// arrows), the long part of its design hint as the description screen
// readers announce: what the description line shows with the pointer there.
void DescribeByHint(QWidget* widget, std::string_view hint) {
  const QString description = Utf8(design::GetLongHint(hint));
  widget->setAccessibleDescription(description);
  for (QWidget* part : widget->findChildren<QWidget*>()) part->setAccessibleDescription(description);
}

// The design component that widget is, or is part of (a radio item, an
// up-down's arrow); std::size(kLayout) for none, such as the window itself.
std::size_t ComponentOf(const QWidget* widget) {
  for (; widget != nullptr && !widget->isWindow(); widget = widget->parentWidget()) {
    const QByteArray name = widget->objectName().toUtf8();
    const std::size_t component = design::IndexOf(std::string_view(name.constData(), name.size()));
    if (component < std::size(design::kLayout)) return component;
  }
  return std::size(design::kLayout);
}

}  // namespace

TMainForm::TMainForm(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      form::MainForm(static_cast<form::View&>(*this)) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(Utf8(design::kWindow.caption));
  setFixedSize(design::kWindow.clientWidth, design::kWindow.clientHeight);
  // Shown where it stands: a dialog that was never moved would centre itself.
  move(design::kWindow.left, design::kWindow.top);
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  CreateControls();
  // Once every event loop, nested ones included, has handled all that was
  // pending: the hint of the control under the pointer. Over a label, a frame
  // or no window of the program it is the empty hint.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [this] { PointerHint(form::HintUnder(ComponentOf(QApplication::widgetAt(QCursor::pos())))); });
  Created();
}

TMainForm::~TMainForm() = default;

// Qt's focus chain follows the order of creation, which is the table's, and
// the first activation focuses its first stop.
void TMainForm::CreateControls() {
  QWidget* before = nullptr;
  for (std::size_t index = 0; index < std::size(design::kLayout); ++index) {
    const design::Component& part = design::kLayout[index];
    QWidget* parent = part.parent.empty() ? this : widgets_[design::IndexOf(part.parent)];
    const qt::ControlAdapter& adapter = qt::AdapterFor(part.kind);
    QWidget* widget = adapter.Create(part, parent, before);
    widget->setObjectName(Utf8(part.name));
    adapter.Place(widget, part);
    widget->setAccessibleName(Utf8(design::AccessibleName(index)));
    DescribeByHint(widget, part.hint);
    widgets_[index] = widget;
    before = widget;
  }

  SetConfigFileNameButton = static_cast<QPushButton*>(widgets_[design::IndexOf(design::kOpenButton)]);
  SaveConfigFileButton = static_cast<QPushButton*>(widgets_[design::IndexOf(design::kWriteButton)]);
  for (QPushButton* button : {SetConfigFileNameButton, SaveConfigFileButton}) button->installEventFilter(this);
  connect(SetConfigFileNameButton, &QPushButton::clicked, this, [this] { SetConfigFileNameButtonClick(); });
  connect(SaveConfigFileButton, &QPushButton::clicked, this, [this] { SaveConfigFileButtonClick(); });

  // The description line: one line sized to its text, cut off at the frame,
  // in its own font and colour of the window's values.
  HintLabel = static_cast<QLabel*>(widgets_[design::IndexOf(design::kHintLabel)]);
  HintLabel->setWordWrap(false);
  HintLabel->setFont(font());
  HintLabel->setAutoFillBackground(true);
  HintLabel->setPalette(palette());
}

void TMainForm::ShowMainForm() {
  FormShow();
  show();
  activateWindow();
}

void TMainForm::SetCaption(std::string_view caption) { setWindowTitle(Utf8(caption)); }

void TMainForm::SetHintText(std::string_view text) {
  HintLabel->setText(Utf8(text));
  HintLabel->adjustSize();
}

std::optional<std::string> TMainForm::ExecuteOpenDialog(const std::string& fileName) {
  return qt::ExecuteOpenDialog(fileName);
}

void TMainForm::Beep() { QApplication::beep(); }

void TMainForm::ShowMessage(std::string_view title, std::string_view text) { qt::ShowMessage(Utf8(title), Utf8(text)); }

void TMainForm::ShowException(std::string_view text) { qt::ShowMessage(Utf8(ApplicationTitle), Utf8(text)); }

std::optional<std::string> TMainForm::UnseenPlatform() const { return qt::UnseenPlatform(); }

void TMainForm::keyPressEvent(QKeyEvent* event) {
  // Esc neither closes the window nor clicks a button.
  if (event->matches(QKeySequence::Cancel) || ModifiedEnter(event)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == SetConfigFileNameButton || watched == SaveConfigFileButton) &&
      ModifiedEnter(static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Closing asks nothing and ends the run loop.
  event->accept();
  hide();
  auto& application = qt::Application::Instance();
  if (!application.TerminateRequested()) application.Terminate();
}

}  // namespace qt
