// Property-list dictionaries: the string tables are written in this format.

#include "eng/Plist.h"

#include <cstring>
#include <pugixml.hpp>

#include "eng/Log.h"
#include "platform/AtomicFile.h"

namespace eng {
namespace {

// The text a value element stands for, or nothing for a kind we do not read (arrays, dates...).
std::optional<std::string> valueText(const pugi::xml_node& value) {
    const char* kind = value.name();
    if (std::strcmp(kind, "string") == 0 || std::strcmp(kind, "integer") == 0 ||
        std::strcmp(kind, "real") == 0) {
        return std::string(value.child_value());
    }
    if (std::strcmp(kind, "true") == 0) return std::string("true");
    if (std::strcmp(kind, "false") == 0) return std::string("false");
    return std::nullopt;
}

pugi::xml_node nextElement(pugi::xml_node node) {
    do node = node.next_sibling();
    while (node && node.type() != pugi::node_element);
    return node;
}

pugi::xml_node rootDictionary(const pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "dict") == 0) return root;
    if (std::strcmp(root.name(), "plist") == 0) return root.child("dict");
    return {};
}

}  // namespace

std::optional<Dictionary> readPlistDictionary(const std::string& fullPath) {
    // Read as a whole first: a folder or a pipe under the table's name is refused, not parsed.
    std::string error;
    std::optional<std::string> text = readWholeFile(fullPath, error);
    if (!text) {
        if (error.empty()) log("Could not open property list %s", fullPath.c_str());
        else log("Could not open property list %s (%s)", fullPath.c_str(), error.c_str());
        return std::nullopt;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text->data(), text->size());
    if (!parsed) {
        log("Could not read property list %s: %s", fullPath.c_str(), parsed.description());
        return std::nullopt;
    }
    pugi::xml_node dict = rootDictionary(doc);
    if (!dict) {
        log("Could not read property list %s: %s", fullPath.c_str(), "no root dictionary");
        return std::nullopt;
    }

    Dictionary result;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = nextElement(key);
        std::optional<std::string> entry;
        if (value && std::strcmp(value.name(), "key") != 0) entry = valueText(value);
        if (!entry) {
            log("Property list %s: key \"%s\" has no readable value; skipped", fullPath.c_str(),
                key.child_value());
            continue;
        }
        result[key.child_value()] = *entry;
    }
    return result;
}

}  // namespace eng
