#pragma once
#include <string>

namespace rt {
class Runtime;
}

// A contact sheet of an art module: every symbol in a row of its frames, labelled, as one PNG.
class ArtSheet {
public:
    static bool render(rt::Runtime& runtime, const std::string& module, const std::string& pngPath);
};
