/*
 * Keeps the games' texts in memory and has SaveLoadManager write them out. Loading reads memory
 * alone, so the save file must have been applied first for stored texts to appear.
 */
#include "shell/manager/SaveLoadGameManager.h"

#include "shell/manager/SaveLoadManager.h"

namespace shell {

void SaveLoadGameManager::save(int gameType, int gameID, const std::string& data, std::function<void()> rHand) {
    if (!dict) dict.emplace();
    (*dict)[gameType][gameID] = data;
    // The handler runs before the file is written, so it confirms the stored text and not a
    // successful write.
    if (rHand) rHand();
    SaveLoadManager::I().save();
}

void SaveLoadGameManager::load(int gameType, int gameID, std::function<void(const Text&)> rHand,
                               std::function<void(const Text&)> fHand) {
    if (!dict || !dict->count(gameType)) {
        if (fHand) fHand(std::nullopt);
        return;
    }
    auto& games = dict->at(gameType);
    auto it = games.find(gameID);
    // With a text saved for (1, 3) alone, (1, 4) reaches rHand with none, while (2, 1) has already
    // gone to fHand.
    Text t = it == games.end() ? Text() : Text(it->second);
    if (rHand) rHand(t);
}

}  // namespace shell
