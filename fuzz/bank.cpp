// The word game's question bank, a text file shipped beside the app and replaceable by an operator.
#include "FuzzInput.h"
#include "games/bopkin/GameSingleton.h"
#include "gamebase/utils/MyMaths.h"
#include "runtime/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto words = bopkin::GameSingleton::parseWords(kvfuzz::text(data, size));
    for (const auto& w : words) {
        // Only showable four-character idioms reach the moles.
        if (!rt::Utf8::valid(w) || bopkin::GameSingleton::chars(w).size() != 4) kvfuzz::broken();
    }
    auto shuffled = gamebase::MyMaths::randomAry(words);
    if (shuffled.size() != words.size()) kvfuzz::broken();
    return 0;
}
