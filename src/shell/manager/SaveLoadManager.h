#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/Single.h"

namespace shell {

class MobileSaveLoad;
struct SaveRecordVO;

// The app's save file: the games' texts, the reaction times and the version, as Base64 of JSON.
// Main file "xxgame/zav1/v1.sav" in documents; "kelvanto.txt" in private storage is read only
// when the main file cannot be. A main file that is there but cannot be read is renamed to
// "v1.sav.bad" (the newest only) right before the next write, so a parent's lost progress can
// still be looked at.
class SaveLoadManager : public core::Single<SaveLoadManager> {
public:
    static inline const std::string MAIN_FILE = "xxgame/zav1/v1.sav";
    static inline const std::string FALLBACK_FILE = "kelvanto.txt";
    // Where a main save that could not be read is kept before the next write replaces it.
    static inline const std::string BAD_SUFFIX = ".bad";
    SaveLoadManager();
    ~SaveLoadManager();

    bool save();
    // Reads the saved state into the app, then rHand(); start-up goes on in every case, so fHand is
    // never called.
    void load(std::function<void()> rHand, std::function<void()> fHand = {});

    // Applies a whole record (nothing of a record that did not decode).
    static void apply(const SaveRecordVO& r);
    static SaveRecordVO build();

private:
    void readFile(MobileSaveLoad& file, int exData);
    std::unique_ptr<MobileSaveLoad> main_, fallback_;
    bool mainUnreadable_ = false;  // there is a main save, and it could not be read
    std::function<void()> rHand_;
};

}  // namespace shell
