// Loads the example grammar: the lines of "example.txt" in the current
// directory, or, when it has none, of the one installed with the program,
// read as Windows-1251, each handed on as soon as it is read.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

#include <QString>

namespace gramvik::window {

inline constexpr const char* ExampleFileName = "example.txt";

// The example installed with the program, in its data folder.
std::string installedExample();

// With the contract of read(2); tests hand in one that fails on purpose.
using ReadCall = ssize_t (*)(int, void*, std::size_t);

// Hands `addLine` each line of the example file. Throws FileError, naming
// the file, when it cannot be opened, read or closed; the lines handed on
// before stay handed on, and the file is closed on every way out.
void loadExample(const std::function<void(const QString&)>& addLine, ReadCall readSome = ::read,
                 const std::string& installed = installedExample());

}  // namespace gramvik::window
