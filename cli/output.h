// Where the stages write: standard output, in the form asked for. In JSON
// the stages' members make one object, which the run opens and closes.
#pragma once

#include <cstdio>
#include <string_view>

#include "checker/thread_pool.h"
#include "cli/options.h"

namespace gramvik::cli {

class Output {
 public:
  Output(std::FILE* file, const Options& options, ThreadPool& pool) : file_(file), options_(options), pool_(pool) {}

  std::FILE* file() const noexcept { return file_; }
  const Options& options() const noexcept { return options_; }
  ReportFormat format() const noexcept { return options_.format; }
  ThreadPool& pool() const noexcept { return pool_; }
  // What gnu lines start with: FILE as given, "-" for standard input.
  std::string_view fileName() const noexcept { return options_.file; }

  // In JSON, what goes before each member of the object: nothing before
  // the first, ", " before the others.
  std::string_view memberSeparator() noexcept {
    const bool first = !memberWritten_;
    memberWritten_ = true;
    return first ? std::string_view() : std::string_view(", ");
  }

 private:
  std::FILE* file_;
  const Options& options_;
  ThreadPool& pool_;
  bool memberWritten_ = false;
};

}  // namespace gramvik::cli
