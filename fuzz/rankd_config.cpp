// The operator's configuration file of the server: "key = value" lines.
#include <sstream>

#include "FuzzInput.h"
#include "RankConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream lines(kvfuzz::text(data, size));
    rankd::RankConfig c;
    std::string line, error;
    while (std::getline(lines, line)) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        (void)c.set(line.substr(0, eq), line.substr(eq + 1), error);
    }
    return 0;
}
