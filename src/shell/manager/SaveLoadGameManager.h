#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/Single.h"

namespace shell {

// The games' stored texts by game type and id; every save writes the whole save file.
class SaveLoadGameManager : public core::Single<SaveLoadGameManager> {
public:
    using Text = std::optional<std::string>;
    // None until the first load or save.
    std::optional<std::map<int, std::map<int, std::string>>> dict;

    void save(int gameType, int gameID, const std::string& data, std::function<void()> rHand = {});
    // Nothing stored for the type: fHand(none). Otherwise rHand(the game's text, none when it has none).
    void load(int gameType, int gameID, std::function<void(const Text&)> rHand = {},
              std::function<void(const Text&)> fHand = {});
};

}  // namespace shell
