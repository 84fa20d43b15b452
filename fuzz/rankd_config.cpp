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
        // Board lists of up to the server's cap cost a set insert a board: the fuzzer keeps them
        // short, so its time goes to the parsing.
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key.find("board") != std::string::npos && value.size() > 12) continue;
        (void)c.set(key, value, error);
    }
    return 0;
}
