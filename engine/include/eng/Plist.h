// Reader of XML property-list dictionaries (a root <dict> of <key>/<string> pairs; <integer>,
// <real>, <true/> and <false/> values are read as their text).
#pragma once

#include <map>
#include <optional>
#include <string>

namespace eng {

using Dictionary = std::map<std::string, std::string>;

// The dictionary of the file at `fullPath`, or nothing (with a log line naming the file and the
// fault) when it is missing or malformed.
std::optional<Dictionary> readPlistDictionary(const std::string& fullPath);

}  // namespace eng
