// The property-list reader of the string tables, on whatever lies in the file.
#include <string>

#include "FuzzSupport.h"
#include "eng/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string path = fuzz::Scratch::write("strings.xml", data, size);
    std::optional<eng::Dictionary> table = eng::readPlistDictionary(path);
    // Either a table or a log line saying why not.
    FUZZ_CHECK(table || !eng::logHistory().empty());
    return 0;
}
