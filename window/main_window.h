// The program's one window: the grammar text, the error area, the three
// tables and the four commands, and around them the marks of the faults in
// the text, the way from a message to its place, the check as you type and
// the user's own files. It is a thin shell: it hands the lines of the text
// to its checker and shows what the checker found.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QThreadPool>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "checker/check_result.h"
#include "checker/thread_pool.h"
#include "window/analysis_view.h"
#include "window/dialogs.h"
#include "window/error_area.h"
#include "window/example_loader.h"
#include "window/grammar_file.h"
#include "window/grammar_text.h"
#include "window/list_box.h"
#include "window/live_check.h"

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
  ~TForm1() override;

  void setFailureReport(FailureReport report) { failureReport_ = std::move(report); }
  // Where the example loader reads from; read(2) unless a test says otherwise.
  void setExampleRead(ReadCall readSome) { exampleRead_ = readSome; }
  // Where the example installed with the program is; a test puts its own.
  void setInstalledExample(std::string path) { installedExample_ = std::move(path); }
  void setDialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }

  // Runs a command to its end; a failure that escapes it is reported, and
  // what the command did before the failure stays done.
  void runCommand(const std::function<void()>& command);

  // Puts the caret in the text at a line and a column (from 1, the column
  // in characters), scrolls it into view and gives the text the focus.
  void showPlace(std::size_t line, std::size_t column);

  // The text's context menu: the text's own commands, then the window's.
  std::unique_ptr<QMenu> newTextMenu(const QPoint& position);

  // The file the text was opened from or saved to, if any.
  const QString& filePath() const noexcept { return filePath_; }
  const FileFormat& fileFormat() const noexcept { return fileFormat_; }
  LiveCheck* liveCheck() const noexcept { return liveCheck_; }
  // The analysis view, made when it is first opened; none before.
  AnalysisView* analysisView() const noexcept { return analysisView_; }

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  GrammarText* Text;
  ErrorArea* Error;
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

  // Opens a file in place of the text, as one edit the user can undo. A
  // file that cannot be read is reported, and the text stays as it was.
  void openFile(const QString& path);
  void openClick();
  // Each says whether the text was saved.
  bool saveClick();
  bool saveAsClick();
  // Opens the analysis view, or brings it to the front, up to date.
  void analysisClick();

 protected:
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  template <class Control>
  Control* control(const char* name, int left, int top, int width, int height);
  QLabel* label(const char* name, int left, int top, QStringView caption);
  QPushButton* button(const char* name, int left, int top, QStringView caption, void (TForm1::*onClick)());
  void chainTabOrder(std::initializer_list<QWidget*> order);
  void fitOuterSize();
  QAction* action(const char* name, QStringView text, const QList<QKeySequence>& keys, void (TForm1::*onTrigger)());
  void addCommands();
  void followTheText();

  void clearCheckResult();
  void showCheckResult(std::shared_ptr<const CheckResult> shown);
  void setCheckAsYouType(bool on);
  void saveCommand() { saveClick(); }
  void saveAsCommand() { saveAsClick(); }

  // Whether the text may be closed or replaced: the user saved or dropped
  // its unsaved changes, or there are none.
  bool mayLeaveText();
  bool holdsUnsavedChanges() const;
  bool saveTo(const QString& path, FileFormat format);
  // Whether the file may be written over: it is as it was when read or
  // saved, or the user says so.
  bool mayWriteOver(const QString& path);
  void letGoOfTheFile();
  void showCaption();

  // The threads of the process beside this one: the pool that every check
  // and analysis runs on, and the one thread they are run from, in turn.
  ThreadPool pool_{0};
  QThreadPool background_;
  FailureReport failureReport_;
  ReadCall exampleRead_ = ::read;
  std::string installedExample_ = installedExample();
  Dialogs dialogs_ = standardDialogs();
  bool outerSizeFitted_ = false;

  LiveCheck* liveCheck_;
  AnalysisView* analysisView_ = nullptr;
  QAction* openAction_;
  QAction* saveAction_;
  QAction* saveAsAction_;
  QAction* checkAction_;
  QAction* checkAsYouTypeAction_;
  QAction* analysisAction_;

  QString filePath_;  // empty while the text belongs to no file
  FileFormat fileFormat_;
  FileStamp fileStamp_;  // of the file as it was read or saved
};

}  // namespace gramvik::window
