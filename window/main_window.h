// The program's one window: the grammar text, the error area, the three
// tables and the four commands. It is a thin shell: it hands the lines of
// the text to its checker and shows what the checker found.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>

#include "checker/check_result.h"
#include "checker/thread_pool.h"
#include "window/example_loader.h"
#include "window/list_box.h"
#include "window/text_area.h"

namespace gramvik::window {

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // How a failure that ends a command is shown; the failure box unless a
  // test puts something else in its place.
  using FailureReport = std::function<void(const QString& message)>;

  static constexpr int Left = 189;
  static constexpr int Top = 121;
  static constexpr int Width = 696;  // outer size, frame and title bar included
  static constexpr int Height = 432;

  TForm1();

  void setFailureReport(FailureReport report) { failureReport_ = std::move(report); }
  // Where the example loader reads from; read(2) unless a test says otherwise.
  void setExampleRead(ReadCall readSome) { exampleRead_ = readSome; }

  // Runs a command to its end; a failure that escapes it is reported, and
  // what the command did before the failure stays done.
  void runCommand(const std::function<void()>& command);

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  TextArea* Text;
  TextArea* Error;
  ListBox* ListBox1;
  ListBox* ListBox2;
  ListBox* ListBox3;
  QPushButton* Relay;
  QPushButton* Create;
  QPushButton* Button1;
  QPushButton* Button2;

 public slots:
  void createClick();
  void relayClick();
  void Button1Click();
  void Button2Click();

 protected:
  void moveEvent(QMoveEvent* event) override;

 private:
  template <class Control>
  Control* control(const char* name, int left, int top, int width, int height);
  QLabel* label(const char* name, int left, int top, QStringView caption);
  QPushButton* button(const char* name, int left, int top, QStringView caption, void (TForm1::*onClick)());
  void chainTabOrder(std::initializer_list<QWidget*> order);
  void fitOuterSize();

  void clearCheckResult();
  CheckResult checkGrammar();
  void showCheckResult(const CheckResult& result);

  ThreadPool pool_{0};
  FailureReport failureReport_;
  ReadCall exampleRead_ = ::read;
  bool outerSizeFitted_ = false;
};

}  // namespace gramvik::window
