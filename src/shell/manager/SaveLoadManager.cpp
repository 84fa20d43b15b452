/*
 * Moves the app's state between its singletons and one encoded save record. build() collects the
 * game texts, reaction times and version, and save() writes them to the main file alone. load()
 * tries the main file, then the fallback, and ends in rHand_ whether or not a record was found. A
 * flag set by a failed read tells the next save() to move the damaged main file aside before
 * writing.
 */
#include "shell/manager/SaveLoadManager.h"

#include "remote/manager/DelayClickManager.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "shell/manager/SaveLoadGameManager.h"
#include "shell/mobileTool/file/MobileSaveLoad.h"
#include "shell/vo/GameVO.h"
#include "shell/vo/SaveRecordVO.h"

namespace shell {

SaveLoadManager::SaveLoadManager()
    : main_(std::make_unique<MobileSaveLoad>(MAIN_FILE, false)),
      fallback_(std::make_unique<MobileSaveLoad>(FALLBACK_FILE, true)) {}

SaveLoadManager::~SaveLoadManager() = default;

SaveRecordVO SaveLoadManager::build() {
    SaveRecordVO r;
    // Each text becomes one string of type, id and text: type 1, id 4 and "abc" give "1_4_abc".
    // With no dictionary yet, the list stays empty.
    if (auto& d = SaveLoadGameManager::I().dict)
        for (auto& [type, games] : *d)
            for (auto& [id, text] : games) r.gameData.push_back(std::to_string(type) + "_" + std::to_string(id) + "_" + text);
    r.version = GameVO::I().version;
    auto& clicks = remote::DelayClickManager::I().data;
    if (!clicks.empty()) r.clickData = clicks;
    return r;
}

bool SaveLoadManager::save() {
    if (mainUnreadable_) {
        // Cleared before the attempt, so one failed read leads to one renaming and later saves do
        // not push a good file aside. If the renaming fails, that is logged and the write still
        // goes ahead.
        mainUnreadable_ = false;
        std::string why;
        if (main_->keepAsideLastRead(BAD_SUFFIX, &why))
            rt::Log::print("save: the unreadable " + MAIN_FILE + " is kept as " + MAIN_FILE + BAD_SUFFIX);
        else
            rt::Log::print("save: the unreadable " + MAIN_FILE + " could not be kept aside (" + why + ")");
    }
    return main_->save(build().encode(), [](const std::any& ex) {
        const int* n = std::any_cast<int>(&ex);
        rt::Log::print("保存失败:sl " + std::to_string(n ? *n : 0));
    }, 1);
}

// Merges into the present state: games the record does not name keep their texts, entries that
// cannot be split are skipped, and a version of 0 leaves the current one.
void SaveLoadManager::apply(const SaveRecordVO& r) {
    if (r.hasGameData) {
        auto& dict = SaveLoadGameManager::I().dict;
        if (!dict) dict.emplace();
        for (auto& e : r.gameData)
            if (auto entry = SaveRecordVO::splitEntry(e)) (*dict)[entry->type][entry->id] = entry->text;
    }
    if (r.clickData) {
        remote::DelayClickManager::I().data = *r.clickData;
        remote::DelayClickManager::I().hasData = true;
    }
    if (r.version) GameVO::I().version = r.version;
}

void SaveLoadManager::load(std::function<void()> rHand, std::function<void()>) {
    rHand_ = std::move(rHand);
    // Temporaries left by a write that a kill cut short would otherwise stay for ever.
    if (rt::Runtime::exists()) {
        auto& files = rt::Runtime::current().files();
        files.removeLeftoverTemporaries(rt::FileStore::Dir::Storage);
        files.removeLeftoverTemporaries(rt::FileStore::Dir::Documents, "xxgame");
    }
    readFile(*main_, 1);
}

void SaveLoadManager::readFile(MobileSaveLoad& file, int exData) {
    // The number tells the files apart: 1 is the main file, whose failure leads on to the
    // fallback, read as 11. A failure there ends the chain, so the two reads cannot loop.
    auto failed = [this](int ex, const std::string& why) {
        rt::Log::print("载入存档失败:sl " + std::to_string(ex) + " (" + why + ")");
        if (ex == 1) {
            // A missing file is the normal first start and leaves nothing to keep; other reasons,
            // a failed decode included, mark the file for keeping.
            mainUnreadable_ = why != rt::FileStore::NO_SUCH_FILE;
            readFile(*fallback_, 11);
            return;
        }
        // Moved to a local first, so the callback may call load() again without overwriting the
        // function that is running.
        auto done = std::move(rHand_);
        if (done) done();
    };
    auto number = [](const std::any& ex) {
        const int* n = std::any_cast<int>(&ex);
        return n ? *n : 0;
    };
    file.load(
        [this, failed, number](const std::string& text, const std::any& ex) {
            int n = number(ex);
            rt::Log::print("读取存档成功:sl " + std::to_string(n));
            std::string why;
            auto record = SaveRecordVO::decode(text, &why);
            if (!record) {
                failed(n, why);
                return;
            }
            if (!record->dropped.empty()) {
                std::string list;
                for (auto& d : record->dropped) list += (list.empty() ? "" : ", ") + d;
                rt::Log::print("save: sl " + std::to_string(n) + " applied without its bad entries " + list);
            }
            apply(*record);
            auto done = std::move(rHand_);
            // `file` is captured by reference, which holds because both files belong to this
            // manager as members.
            if (done) done();
        },
        [failed, number, &file](const std::any& ex) { failed(number(ex), file.lastError()); }, exData);
}

}  // namespace shell
