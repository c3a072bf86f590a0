// gramvik-check: the grammar checker on the command line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "cli/check_command.h"
#include "cli/options.h"

int main(int argc, char** argv) {
  const auto parsed = gramvik::cli::parseOptions(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  try {
    return gramvik::cli::checkCommand(std::get<gramvik::cli::Options>(parsed));
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "gramvik-check: %s\n", std::strerror(ENOMEM));
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gramvik-check: %s\n", e.what());
    return 2;
  }
}
