// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Every test program uses this one, so no test leaves folders behind.
#pragma once

#include <string>

namespace test_support {

class TempFolder {
public:
    // `label` names the folder (isopath-LABEL-XXXXXX), so a leftover one shows whose it was.
    explicit TempFolder(const std::string& label = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty only when the folder could not be made (the constructor then fails the test).
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace test_support
