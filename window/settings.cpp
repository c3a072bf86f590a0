/*
 * Reads and writes one flag in the user's own settings, through a QSettings opened for each call;
 * until a value is stored, the flag is on.
 */
#include "window/settings.h"

#include <QSettings>

namespace gramvik::window::settings {
namespace {

constexpr const char* CheckAsYouType = "checkAsYouType";

QSettings stored() { return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Gramvik", "gramvik"); }

}  // namespace

bool checkAsYouType() { return stored().value(CheckAsYouType, true).toBool(); }

void setCheckAsYouType(bool on) { stored().setValue(CheckAsYouType, on); }

}  // namespace gramvik::window::settings
