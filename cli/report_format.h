// The command line's three forms of output.
#pragma once

namespace gramvik::cli {

enum class ReportFormat {
  Text,  // the Error area and the tables, as the window shows them
  Gnu,   // FILE:LINE:COLUMN: message lines, for editors
  Json,  // one object
};

}  // namespace gramvik::cli
