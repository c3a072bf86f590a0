// A grammar of ordinary shape for the benchmarks: a small language, its
// rules renamed module by module, each module reaching the next; LL(1),
// every rule reachable, in lines ended by CR LF.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace gramvik::bench {

inline std::string cat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

// Ten rules a module, LL(1), with a keyword of its own: a unit that may
// use the next module's unit in parentheses.
inline void appendModule(long k, long modules, std::string& text) {
  const std::string n = std::to_string(k), next = std::to_string(k + 1);
  const auto name = [&n](std::string_view stem) { return cat({stem, n}); };
  const std::string use = k + 1 < modules ? cat({" | \"use\" \"(\" Unit", next, " \")\""}) : "";
  text += cat({name("Unit"), " = \"unit", n, "\" ", name("Name"), " \"=\" ", name("Body"), " \".\" .\r\n"});
  text += cat({name("Body"), " = ", name("Item"), " { \";\" ", name("Item"), " } .\r\n"});
  text += cat({name("Item"), " = ", name("Name"), " \":=\" ", name("Expr"), " | \"call\" ", name("Name"),
               " | \"begin\" ", name("Body"), " \"end\" | \"if\" ", name("Expr"), " \"then\" ", name("Item"),
               " [ \"else\" ", name("Item"), " ] \"fi\"", use, " .\r\n"});
  text += cat({name("Expr"), " = ", name("Term"), " { ", name("AddOp"), " ", name("Term"), " } .\r\n"});
  text += cat({name("AddOp"), " = \"+\" | \"-\" .\r\n"});
  text += cat({name("Term"), " = ", name("Factor"), " { ", name("MulOp"), " ", name("Factor"), " } .\r\n"});
  text += cat({name("MulOp"), " = \"*\" | \"/\" .\r\n"});
  text += cat({name("Factor"), " = ", name("Name"), " | ", name("Number"), " | \"(\" ", name("Expr"), " \")\" .\r\n"});
  text += cat({name("Name"), " = \"a\" | \"b\" | \"c\" .\r\n"});
  text += cat({name("Number"), " = \"0\" | \"1\" .\r\n"});
}

inline std::string ordinaryGrammar(long rules) {
  std::string text;
  const long modules = rules / 10;
  for (long k = 0; k < modules; ++k) appendModule(k, modules, text);
  return text;
}

}  // namespace gramvik::bench
