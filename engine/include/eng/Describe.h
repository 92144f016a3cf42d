// The describe hook: a class adds its own state to the automation dump through a Describer.
#pragma once

#include <string>
#include <vector>

namespace eng {

class Describer {
public:
    virtual ~Describer() = default;
    virtual void field(const char* name, int value) = 0;
    virtual void field(const char* name, bool value) = 0;
    virtual void field(const char* name, double value) = 0;
    virtual void field(const char* name, const std::string& value) = 0;
    virtual void field(const char* name, const std::vector<int>& values) = 0;
    virtual void field(const char* name, const std::vector<double>& values) = 0;

    void field(const char* name, float value) { field(name, static_cast<double>(value)); }
    void field(const char* name, const char* value) { field(name, std::string(value)); }
};

}  // namespace eng
