#include "cli/options.h"

#include <CLI/CLI.hpp>

#include <map>

#include "text/utf8.h"

namespace gramvik::cli {

std::variant<Options, int> parseOptions(int argc, char** argv) {
  Options options;
  CLI::App app{"Checks a grammar written one rule per line, as Gramvik's window does.", "gramvik-check"};
  app.set_version_flag("--version", "gramvik-check " GRAMVIK_VERSION);

  const std::map<std::string, Encoding> encodings{{"windows-1251", Encoding::Windows1251}, {"utf-8", Encoding::Utf8}};
  app.add_option("--encoding", options.encoding, "Encoding of the grammar (default windows-1251)")
      ->transform(CLI::CheckedTransformer(encodings, CLI::ignore_case));
  bool json = false;
  auto* jsonFlag = app.add_flag("--json", json, "Write the result as one JSON object");
  const std::map<std::string, ReportFormat> formats{{"gnu", ReportFormat::Gnu}};
  app.add_option("--format", options.format, "gnu: FILE:LINE:COLUMN: message, one line a message")
      ->transform(CLI::CheckedTransformer(formats, CLI::ignore_case))
      ->excludes(jsonFlag);
  app.add_option("--threads", options.threads, "Threads to check with (default: as many as there are cores)")
      ->check(CLI::Range(1u, 1024u));
  auto* analyzeFlag =
      app.add_flag("--analyze", options.analyze, "Also analyse the grammar: the LL(1) conditions and useless rules");
  app.add_option("--start", options.start, "Start symbol of the analysis (default: the name of the first rule)")
      ->type_name("NAME")
      ->needs(analyzeFlag);
  app.add_option("--diagrams", options.diagrams,
                 "Draw each rule's syntax diagram into DIR as NAME.svg, and all of them in DIR/index.html")
      ->option_text("DIR")
      ->check([](const std::string& dir) { return dir.empty() ? std::string("DIR is empty") : std::string(); });
  app.add_option("FILE", options.file, "Grammar file; - or none for standard input");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  if (json) options.format = ReportFormat::Json;
  // The name is written back in the output: malformed UTF-8 in it is
  // mended as in a grammar, so that the output stays UTF-8.
  if (options.start && !isWellFormedUtf8(*options.start)) {
    std::string mended;
    repairUtf8(*options.start, mended);
    options.start = std::move(mended);
  }
  return options;
}

}  // namespace gramvik::cli
