// The options of the command line, declared by the parts that use them:
// each says its name, what its value is called, its help, and what to do
// with the value. Parsing the arguments calls each option's action in the
// order of the arguments; every fault in them is a usage error, told in
// Russian, and the help is made from the same declarations.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gramvik::cli {

class OptionList {
 public:
  // Keeps the value given to an option. Returns what is wrong with the
  // value, for the usage error; empty when the value is taken.
  using Take = std::function<std::string(const std::string& value)>;
  enum class Repeats { No, Yes };

  // The help's first line after the usage, and the lines after the options.
  OptionList(std::string about, std::string version, std::string epilogue);

  // --NAME without a value; `set` becomes true when it is given.
  void flag(std::string name, std::string help, bool& set);
  // --NAME VALUE or --NAME=VALUE. One that does not repeat may be given once.
  void value(std::string name, std::string valueName, std::string help, Take take, Repeats repeats = Repeats::No);
  // The one argument that is not an option.
  void file(std::string valueName, std::string help, std::string& path);

  // Parses the arguments into the actions declared. Returns the exit
  // status when they were a request for help or the version (0) or a
  // usage error (2), already answered; none when the run goes on.
  std::optional<int> parse(int argc, char** argv);

  // Whether an option was given; valid after parse.
  bool given(std::string_view name) const;

  void writeHelp(std::FILE* out) const;

 private:
  struct Option {
    std::string name;       // with its leading "--"
    std::string valueName;  // empty for a flag
    std::string help;
    Take take;
    Repeats repeats = Repeats::No;
    bool given = false;
  };
  Option* find(std::string_view name);
  std::optional<int> take(Option& option, const std::string& value);

  std::string about_, version_, epilogue_;
  std::vector<Option> options_;
  std::string fileValueName_, fileHelp_;
  std::string* file_ = nullptr;
  bool fileGiven_ = false;
};

// A usage error, told on standard error as "gramvik-check: TEXT" with a
// pointer to the help; returns the exit status of a usage error.
int usageError(std::string_view text);

}  // namespace gramvik::cli
