// The four tables a checking run fills: defined names, used names,
// terminals and service words.
#pragma once

#include "checker/symbol_table.h"

namespace gramvik {

struct Tables {
  SymbolTable LeftNames;                                 // the name of every rule line, repeats included
  SymbolTable RightNames{SymbolTable::Positions::Kept};  // each name used in a right part, once
  SymbolTable Terminals;                                 // each quoted terminal without its quotes, once
  SymbolTable ServiceWords;                              // the terminals longer than one character
};

}  // namespace gramvik
