// Gramvik's window: the application, its one window, the event loop.
#include <QApplication>
#include <QIcon>

#include "window/captions.h"
#include "window/main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  application.setApplicationName(gramvik::window::captions::ApplicationTitle.toString());
  application.setDesktopFileName(gramvik::window::captions::DesktopFileName.toString());
  QIcon icon(":/gramvik-32.png");
  icon.addFile(":/gramvik-256.png");
  application.setWindowIcon(icon);

  gramvik::window::TForm1 Form1;
  Form1.show();
  return application.exec();
}
