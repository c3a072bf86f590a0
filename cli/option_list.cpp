/*
 * Holds the command line's options, parses the arguments against them and prints the help. Options
 * and the file argument are declared first; parse then hands each value to the option's own
 * function, which stores it and returns an empty string or the fault to report. An empty result
 * from parse means the program should go on, while a number is the exit status to leave with. The
 * help is laid out from the same declarations, with widths counted in characters because the texts
 * are UTF-8.
 */
#include "cli/option_list.h"

#include <algorithm>
#include <cstring>

#include "text/utf8.h"

namespace gramvik::cli {
namespace {

constexpr std::string_view Program = "gramvik-check";
constexpr std::string_view HelpOption = "--help";
constexpr std::string_view VersionOption = "--version";
constexpr std::string_view EndOfOptions = "--";
constexpr std::string_view StandardInput = "-";

constexpr std::size_t HelpWidth = 79;
// A longer name does not push the help texts further right. With the 4 added in writeHelp they
// start at column 30 at most, which leaves them 49 characters a line.
constexpr std::size_t WidestName = 26;

// Counts the bytes that begin a character: ФАЙЛ is 8 bytes but 4 wide.
std::size_t widthOf(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return !isUtf8Trail(c); }));
}

// A lone "-" is not an option, so it can stand as the file or as a value.
bool isOption(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

// `text` broken at blanks into lines of at most `width` characters, and at
// each line feed it holds; each line after `indent` blanks but the first,
// which goes on from where it stands.
void appendWrapped(std::string_view text, std::size_t indent, std::size_t width, std::string& out) {
  std::size_t used = 0;
  while (!text.empty()) {
    if (text.front() == '\n') {
      text.remove_prefix(1);
      out += '\n';
      out.append(indent, ' ');
      used = 0;
      continue;
    }
    // A blank or line feed that is not found gives npos, the largest value, so the minimum picks
    // whichever comes first.
    const std::size_t blank = std::min(text.find(' '), text.find('\n'));
    const std::string_view word = text.substr(0, blank);
    // The blank is dropped with the word, but a line feed stays in the text for the next round,
    // which breaks the line there.
    text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + (text[blank] == ' '));
    const std::size_t wordWidth = widthOf(word);
    // The 1 is the blank before the word: at width 49, with 45 used, a word of 4 would need 50 and
    // goes to the next line. A word wider than a whole line is not cut.
    if (used > 0 && used + 1 + wordWidth > width) {
      out += '\n';
      out.append(indent, ' ');
      used = 0;
    } else if (used > 0) {
      out += ' ';
      ++used;
    }
    out += word;
    used += wordWidth;
  }
}

void appendEntry(std::string_view name, std::string_view help, std::size_t column, std::string& out) {
  out += "  ";
  out += name;
  std::size_t used = 2 + widthOf(name);
  // At least two blanks must part the name from its help, or the help starts on a line of its own.
  // At column 30 a name of 26 characters still fits, one of 27 does not. This also keeps the
  // subtraction below from going under zero.
  if (used + 2 > column) {
    out += '\n';
    used = 0;
  }
  out.append(column - used, ' ');
  appendWrapped(help, column, HelpWidth - column, out);
  out += '\n';
}

}  // namespace

int usageError(std::string_view text) {
  // The precision is passed because a string_view need not end in a null byte.
  std::fprintf(stderr, "%.*s: %.*s\nСправка: %.*s --help\n", static_cast<int>(Program.size()), Program.data(),
               static_cast<int>(text.size()), text.data(), static_cast<int>(Program.size()), Program.data());
  return 2;
}

OptionList::OptionList(std::string about, std::string version, std::string epilogue)
    : about_(std::move(about)), version_(std::move(version)), epilogue_(std::move(epilogue)) {}

// The empty value name is what marks an option as a flag. The reference to the bool is kept, so it
// must live until parsing is done.
void OptionList::flag(std::string name, std::string help, bool& set) {
  options_.push_back({"--" + name, {}, std::move(help), [&set](const std::string&) {
                        set = true;
                        return std::string();
                      }});
}

void OptionList::value(std::string name, std::string valueName, std::string help, Take take, Repeats repeats) {
  options_.push_back({"--" + name, std::move(valueName), std::move(help), std::move(take), repeats});
}

// Keeps the address of the path, which parse fills in later. Without this call parse refuses any
// argument that is not an option.
void OptionList::file(std::string valueName, std::string help, std::string& path) {
  fileValueName_ = std::move(valueName);
  fileHelp_ = std::move(help);
  file_ = &path;
}

OptionList::Option* OptionList::find(std::string_view name) {
  const auto found = std::find_if(options_.begin(), options_.end(), [name](const Option& o) { return o.name == name; });
  return found == options_.end() ? nullptr : &*found;
}

// Takes the name without its dashes, as it was declared.
bool OptionList::given(std::string_view name) const {
  return std::any_of(options_.begin(), options_.end(),
                     [name](const Option& o) { return o.given && std::string_view(o.name).substr(2) == name; });
}

// A flag may be repeated, as setting it again changes nothing; an option with a value may not,
// unless it was declared with other Repeats.
std::optional<int> OptionList::take(Option& option, const std::string& value) {
  if (option.given && option.repeats == Repeats::No && !option.valueName.empty())
    return usageError("параметр " + option.name + " задан дважды");
  option.given = true;
  if (const std::string fault = option.take(value); !fault.empty()) return usageError(option.name + ": " + fault);
  return std::nullopt;
}

std::optional<int> OptionList::parse(int argc, char** argv) {
  // With argc 0 the range is empty, rather than starting past the end of argv.
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  // Help and the version are answered whatever else the arguments hold.
  for (std::string_view argument : arguments) {
    if (argument == EndOfOptions) break;
    // This pass does not tell values from options, so a --help standing where a value is expected
    // is answered too.
    if (argument == HelpOption || argument == "-h") {
      writeHelp(stdout);
      return 0;
    }
    if (argument == VersionOption) {
      std::printf("%s\n", version_.c_str());
      return 0;
    }
  }
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!optionsEnded && argument == EndOfOptions) {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !isOption(argument)) {
      if (fileGiven_ || file_ == nullptr) return usageError("лишний аргумент: " + std::string(argument));
      fileGiven_ = true;
      *file_ = std::string(argument);
      continue;
    }
    const std::size_t equals = argument.find('=');
    // Without "=" this is the whole argument. Only the first "=" divides, so a value may hold more
    // of them.
    const std::string_view name = argument.substr(0, equals);
    Option* option = name.starts_with("--") ? find(name) : nullptr;
    if (option == nullptr) return usageError("неизвестный параметр " + std::string(name));
    std::string value;
    if (option->valueName.empty()) {
      if (equals != std::string_view::npos) return usageError("параметр " + option->name + " не принимает значения");
    } else if (equals != std::string_view::npos) {
      // May be empty, as in "--name="; the option's own function decides whether to accept that.
      value = std::string(argument.substr(equals + 1));
    } else if (i + 1 < arguments.size() && (!isOption(arguments[i + 1]) || arguments[i + 1] == StandardInput)) {
      // The value is the next argument, which the loop then skips. One that starts with a dash and
      // goes on is not taken, so such a value has to be joined to the name with "=".
      value = std::string(arguments[++i]);
    } else {
      return usageError("после " + option->name + " нужно значение " + option->valueName);
    }
    if (const std::optional<int> status = take(*option, value)) return status;
  }
  return std::nullopt;
}

void OptionList::writeHelp(std::FILE* out) const {
  std::string text = "Использование: ";
  text += Program;
  text += " [ПАРАМЕТРЫ]";
  if (file_ != nullptr) text += " [" + fileValueName_ + "]";
  text += "\n\n";
  appendWrapped(about_, 0, HelpWidth, text);
  text += "\n\n";
  std::size_t column = 0;
  const auto nameOf = [](const Option& o) { return o.valueName.empty() ? o.name : o.name + " " + o.valueName; };
  for (const Option& option : options_) column = std::max(column, widthOf(nameOf(option)));
  // Two of the 4 are the indent before the name and two the gap after it: a widest name of 20
  // characters puts the help at column 24.
  column = std::min(column, WidestName) + 4;
  if (file_ != nullptr) appendEntry(fileValueName_, fileHelp_, column, text);
  text += "\nПараметры:\n";
  for (const Option& option : options_) appendEntry(nameOf(option), option.help, column, text);
  appendEntry("-h, --help", "эта справка", column, text);
  appendEntry("--version", "версия программы", column, text);
  if (!epilogue_.empty()) {
    text += '\n';
    appendWrapped(epilogue_, 0, HelpWidth, text);
    text += '\n';
  }
  std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace gramvik::cli
