// The spelling module's routines: the spelling check of a range, the user
// dictionary, correcting a word and the thesaurus. Each takes the engine and
// the arguments (an object); the module's catalog binds them to their ids.
// Nothing outside the module includes this header.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

inline constexpr std::size_t kMaxSpellingIssues = 500;

// {range?, sheet?} → {issues: [{cell, word, suggestions}], done}.
CmdResult cmd_review_spelling(Engine& engine, kg::Json args);
// {word}: kept in the user dictionary while the program runs.
CmdResult cmd_review_add_to_dictionary(Engine& engine, kg::Json args);
// {cell, word, to, all?}: the first occurrence in the cell (through
// cell.set), or every one in the sheet through edit.replace; that command
// is folded into this one (one undo step, one log line).
CmdResult cmd_review_change_spelling(Engine& engine, kg::Json args);
// {word} → words sharing its stem.
CmdResult cmd_review_thesaurus(Engine& engine, kg::Json args);

}  // namespace kg::sheet
