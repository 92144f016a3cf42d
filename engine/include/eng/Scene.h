// The root of what is drawn. The engine runs one scene at a time.
#pragma once

#include "eng/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Handle<Scene> create();
    const char* typeName() const override { return "Scene"; }
};

}  // namespace eng
