// Qt's own texts in Russian, as the rest of the window: the text's context
// menu, the file choosers and the standard buttons of the boxes, from the
// translations Debian ships in qt6-translations-l10n. Without them Qt
// speaks English, and the window works all the same.
#pragma once

class QCoreApplication;

namespace gramvik::window {

// Whether the translations were found.
bool speakRussian(QCoreApplication& application);

}  // namespace gramvik::window
