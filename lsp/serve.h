// A whole session over two file descriptors: a thread reads the messages,
// the calling thread answers them, and a third analyses the documents.
#pragma once

namespace gramvik::lsp {

// Returns the status to exit with.
int serve(int input, int output);

}  // namespace gramvik::lsp
