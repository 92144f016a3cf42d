// Engine-internal: the describe hook writing into a JSON object, for the automation dump.
#pragma once

#include <nlohmann/json.hpp>

#include "eng/Describe.h"

namespace eng {

class Node;

// Keys stay in the order written ("type" first, "children" last), which reads better than sorted.
using DumpJson = nlohmann::ordered_json;

// Numbers that came from floats are written with the fewest digits that give the same float
// back (0.1f as 0.1, not 0.10000000149011612), so dumps stay readable and diff well.
double tidyNumber(double value);

class JsonDescriber final : public Describer {
public:
    explicit JsonDescriber(DumpJson& out) : out_(out) {}
    void field(const char* name, int value) override { out_[name] = value; }
    void field(const char* name, bool value) override { out_[name] = value; }
    void field(const char* name, double value) override { out_[name] = tidyNumber(value); }
    void field(const char* name, const std::string& value) override { out_[name] = value; }
    void field(const char* name, const std::vector<int>& values) override { out_[name] = values; }
    void field(const char* name, const std::vector<double>& values) override;
    using Describer::field;

private:
    DumpJson& out_;
};

// The node and its subtree in drawing order: {type, z, pos, anchor, size, scale [x, y], rotation,
// visible, opacity, color [r, g, b], box [x, y, w, h] in scene space, actions (running count),
// ...the class's describe() fields, children: [...]}.
DumpJson describeTree(const Node& node);

}  // namespace eng
