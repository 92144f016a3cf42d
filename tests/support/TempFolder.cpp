/*
 * The constructor lets mkdtemp create a uniquely named folder and keeps its path; the destructor
 * removes that tree, unless the path stayed empty.
 */
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

namespace test_support {

TempFolder::TempFolder(const std::string& label) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / ("isopath-" + label + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer.
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data())) {
        path_ = buffer.data();
    } else {
        ADD_FAILURE() << "could not make a temporary folder from " << pattern;
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace test_support
