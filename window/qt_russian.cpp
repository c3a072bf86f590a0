/*
 * Makes Russian the default locale and installs Qt's own Russian translation, telling the caller
 * whether that worked; the locale stays Russian even when no translation is found.
 */
#include "window/qt_russian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace gramvik::window {

bool speakRussian(QCoreApplication& application) {
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  QLocale::setDefault(russian);
  // The application is the parent, so the translator lives on after this call, as Qt needs it to.
  auto* translator = new QTranslator(&application);
  if (!translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace gramvik::window
