#pragma once
// The Qt application as the program sets it up before any window exists: its
// place on the desktop (the desktop entry's name and the icon), Qt's own
// texts in the user's language and the window's look.

#include <QLocale>

namespace qt {

// Call right after constructing QApplication.
void SetUpQtApplication();

// Loads Qt's own translations (dialog buttons and messages) for locale, in
// place of any loaded before; false when Qt has none for it.
bool LoadQtTranslations(const QLocale& locale);

}  // namespace qt
