/*
 * Adds two script verbs that test whether saves survive a sudden kill. The loop writes numbered
 * records whose whole text follows from their number, and can kill the process just before a
 * chosen rename. The check, meant for a later run, rebuilds each record from the number it finds
 * and compares the two, so both verbs must share the same record builders.
 */
#include "app/SaveDriver.h"

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/TextFile.h"
#include "runtime/FileStore.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/ScriptRunner.h"
#include "shell/manager/SaveLoadGameManager.h"
#include "shell/manager/SaveLoadManager.h"
#include "shell/vo/SaveRecordVO.h"

namespace {

const char* const SIDE_FILES[] = {"rankuixx.sav", "sprxx.sav"};

// Record k: its number, a length that changes with k, and an end mark, so a torn one shows.
std::string gameRecord(long k) { return "round=" + std::to_string(k) + ";" + std::string(k % 700, 'x') + ";end"; }
std::string sideRecord(long k) { return "K=" + std::to_string(k) + "|" + std::string(k % 900, 'y') + "|end"; }

// The number is read back and the whole record rebuilt from it. Record 3 is "round=3;xxx;end"; a
// cut copy such as "round=3;xx" still yields 3 but no longer equals the rebuilt text.
bool wholeGameRecord(const std::string& text) {
    auto semi = text.find(';');
    if (text.rfind("round=", 0) != 0 || semi == std::string::npos) return false;
    long k = std::stol(text.substr(6, semi - 6));
    return text == gameRecord(k);
}
bool wholeSideRecord(const std::string& text) {
    // What the leaderboard or promotion module wrote itself is theirs to check.
    if (text.rfind("K=", 0) != 0) return true;
    auto bar = text.find('|');
    if (bar == std::string::npos) return false;
    long k = std::stol(text.substr(2, bar - 2));
    return text == sideRecord(k);
}

}  // namespace

void SaveDriver::addCommands(rt::ScriptRunner& script) {
    script.addCommand("save loop", [](const std::vector<std::string>& a, std::string& error) {
        long n = 0, killAt = 0;
        // A number that does not parse leaves its variable at 0, which the test below turns into
        // the usage message.
        try {
            n = a.empty() ? 0 : std::stol(a[0]);
            killAt = a.size() >= 2 ? std::stol(a[1]) : 0;
        } catch (...) {
        }
        const std::string mode = a.size() >= 3 ? a[2] : "";
        if (n <= 0 || (a.size() >= 2 && (killAt <= 0 || (mode != "before-rename" && mode != "mid-write")))) {
            error = "save loop N [K before-rename|mid-write]";
            return false;
        }
        auto& files = rt::Runtime::current().files();
        if (killAt > 0) {
            // The counter is shared so that copies of the hook count together. It counts hook
            // calls across all files, not rounds of the loop, so K can fall between two files of
            // the same round.
            auto writes = std::make_shared<long>(0);
            files.setBeforeRenameHook([writes, killAt, mode](const std::string& temp) {
                if (++*writes < killAt) return true;
                if (mode == "mid-write") {
                    // Halves the finished temporary to imitate a write that was cut short.
                    std::error_code ec;
                    std::filesystem::resize_file(temp, std::filesystem::file_size(temp, ec) / 2, ec);
                }
                ::kill(::getpid(), SIGKILL);
                return false;
            });
        }
        for (long k = 1; k <= n; ++k) {
            shell::SaveLoadGameManager::I().save(1, 3, gameRecord(k));
            for (const char* f : SIDE_FILES) core::TextFile(f).save(sideRecord(k));
        }
        // When N rounds end before the K-th call, the hook must go, or a later save in the same
        // process would trigger the kill.
        files.setBeforeRenameHook({});
        return true;
    });
    script.addCommand("save check", [](const std::vector<std::string>&, std::string& error) {
        auto& files = rt::Runtime::current().files();
        // Both places are checked on their own. A file that cannot be read is skipped, since a
        // kill before the first rename may leave none.
        for (auto dir : {rt::FileStore::Dir::Documents, rt::FileStore::Dir::Storage}) {
            bool ok = false;
            const std::string text = files.readNow(dir, shell::SaveLoadManager::MAIN_FILE, &ok);
            if (!ok) continue;
            auto record = shell::SaveRecordVO::decode(text);
            if (!record) {
                error = "the main save is not a whole record";
                return false;
            }
            for (const auto& e : record->gameData) {
                auto entry = shell::SaveRecordVO::splitEntry(e);
                // Only the entry under type 1 and id 3 is compared, the slot that the loop saves
                // to; other games' texts are not in this format.
                if (entry && entry->type == 1 && entry->id == 3 && !wholeGameRecord(entry->text)) {
                    error = "the main save holds a torn game text";
                    return false;
                }
            }
        }
        for (const char* f : SIDE_FILES) {
            bool ok = false;
            const std::string text = files.readNow(rt::FileStore::Dir::Storage, f, &ok);
            if (ok && !wholeSideRecord(text)) {
                error = std::string(f) + " is not a whole record";
                return false;
            }
        }
        rt::Log::print("save check: every file is whole");
        return true;
    });
}
