// Loads the example grammar: the lines of "example.txt" in the current
// directory, read as Windows-1251, each handed on as soon as it is read.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>

#include <QString>

namespace gramvik::window {

inline constexpr const char* ExampleFileName = "example.txt";

// With the contract of read(2); tests hand in one that fails on purpose.
using ReadCall = ssize_t (*)(int, void*, std::size_t);

// Hands `addLine` each line of the example file. Throws FileError when the
// file cannot be opened, read or closed; the lines handed on before stay
// handed on, and the file is closed on every way out.
void loadExample(const std::function<void(const QString&)>& addLine, ReadCall readSome = ::read);

}  // namespace gramvik::window
