// gramvik-lsp: the grammar checker and analysis as a language server, over
// standard input and output.
#include <unistd.h>

#include <csignal>

#include "lsp/serve.h"

int main() {
  // A client that has gone is seen as the end of the output, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  return gramvik::lsp::serve(STDIN_FILENO, STDOUT_FILENO);
}
