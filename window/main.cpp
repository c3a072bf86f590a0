// Gramvik's window: the application, its one window, the event loop, and
// the grammar file named on the command line, if any.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>

#include "window/captions.h"
#include "window/main_window.h"
#include "window/qt_russian.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  application.setApplicationName(gramvik::window::captions::ApplicationTitle.toString());
  application.setDesktopFileName(gramvik::window::captions::DesktopFileName.toString());
  QIcon icon(":/gramvik-32.png");
  icon.addFile(":/gramvik-256.png");
  application.setWindowIcon(icon);

  gramvik::window::speakRussian(application);

  QCommandLineParser arguments;
  arguments.setApplicationDescription(gramvik::window::captions::ProgramDescription.toString());
  arguments.addHelpOption();
  arguments.addPositionalArgument(gramvik::window::captions::FileArgument.toString(),
                                  gramvik::window::captions::FileArgumentHelp.toString(),
                                  gramvik::window::captions::FileArgumentSyntax.toString());
  arguments.process(application);

  gramvik::window::TForm1 Form1;
  Form1.show();
  // Opened once the window is up, so that a failure is shown over it.
  if (!arguments.positionalArguments().isEmpty())
    QTimer::singleShot(0, &Form1, [&Form1, file = arguments.positionalArguments().front()] { Form1.openFile(file); });
  return application.exec();
}
