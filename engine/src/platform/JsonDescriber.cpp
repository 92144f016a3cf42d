/*
 * Turns a node tree into nested JSON objects. For each node, describeTree writes the common
 * fields, lets the node's describe hook add its own through a JsonDescriber bound to the same
 * object, then recurses into the children. Numbers that fit a float exactly pass through
 * tidyNumber to lose their widening digits.
 */
#include "platform/JsonDescriber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "eng/Node.h"

namespace eng {

double tidyNumber(double value) {
    if (!std::isfinite(value)) return value;
    float asFloat = static_cast<float>(value);
    if (static_cast<double>(asFloat) != value) return value;  // a true double: keep every digit
    char text[32];
    // Tries ever longer texts until one reads back as the same float: 12.5 fails with one and two
    // digits and stops at three. Nine significant digits are enough for any float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        double shorter = std::strtod(text, nullptr);
        if (static_cast<float>(shorter) == asFloat) return shorter;
    }
    return value;
}

void JsonDescriber::field(const char* name, const std::vector<double>& values) {
    DumpJson list = DumpJson::array();
    for (double v : values) list.push_back(tidyNumber(v));
    out_[name] = std::move(list);
}

namespace {

DumpJson pair(float a, float b) { return DumpJson::array({tidyNumber(a), tidyNumber(b)}); }

// The fields every node has; the class's describe hook adds its own after them.
void describeCommonFields(const Node& node, DumpJson& out) {
    out["type"] = node.typeName();
    out["z"] = node.getLocalZOrder();
    out["pos"] = pair(node.getPositionX(), node.getPositionY());
    out["anchor"] = pair(node.getAnchorPoint().x, node.getAnchorPoint().y);
    out["size"] = pair(node.getContentSize().width, node.getContentSize().height);
    out["scale"] = pair(node.getScaleX(), node.getScaleY());
    out["rotation"] = tidyNumber(node.getRotation());
    out["visible"] = node.isVisible();
    out["opacity"] = node.getOpacity();
    const Color3& c = node.getColor();
    out["color"] = {c.r, c.g, c.b};
    Rect box = node.getWorldBoundingBox();
    out["box"] = {tidyNumber(box.origin.x), tidyNumber(box.origin.y), tidyNumber(box.size.width),
                  tidyNumber(box.size.height)};
    out["actions"] = node.getNumberOfRunningActions();
}

}  // namespace

// The key order follows the order of these steps. A hook that reuses a common field's name
// replaces its value in place, and "children" is assigned last, so it overrides a hook's field of
// that name. A leaf gets an empty array.
DumpJson describeTree(const Node& node) {
    DumpJson out = DumpJson::object();
    describeCommonFields(node, out);
    JsonDescriber describer(out);
    node.describe(describer);
    DumpJson children = DumpJson::array();
    for (const Node* child : node.getChildrenInDrawOrder()) children.push_back(describeTree(*child));
    out["children"] = std::move(children);
    return out;
}

}  // namespace eng
