// The level tool's two text formats: the JSON list of levels it reads (the form `export`
// prints) and the entry of the compiled-in table it prints for a proposed level.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LevelTable.h"

// One level of a level file: its number and its entry.
using NumberedLevel = std::pair<int, LevelEntry>;

// The levels of a JSON text `[{"level": N, "kind": K, "codes": [...]}, ...]`, or nothing with
// `error` saying what is wrong (the first fault, naming the level). A number is refused when it
// is no integer, when a level number does not fit an int, when a kind is no level kind (0 to 3)
// and when a code is no tile code (0 to 99,999,999): the checker never sees a value narrowed.
std::optional<std::vector<NumberedLevel>> parseLevelList(const std::string& text, std::string& error);

// Level `number` as it stands in Classes/rules/LevelTable.cpp: the comment with its number, then its
// kind and its codes, eight a line, indented to sit inside the table.
std::string formatTableEntry(int number, const LevelEntry& entry);
