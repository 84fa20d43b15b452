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

// The record's number when it is one whole game record, else 0.
long wholeGameRecord(const std::string& text) {
    auto semi = text.find(';');
    if (text.rfind("round=", 0) != 0 || semi == std::string::npos || semi > 16) return 0;
    long k = 0;
    try {
        k = std::stol(text.substr(6, semi - 6));
    } catch (...) {
        return 0;
    }
    return k > 0 && text == gameRecord(k) ? k : 0;
}

// "saved K" once the K-th main save is complete, written straight to stderr: a kill right after
// must not lose the line in a buffer, the harness reads it to know what the file must hold.
void reportSaved(long k) {
    const std::string line = "saved " + std::to_string(k) + "\n";
    [[maybe_unused]] auto n = ::write(STDERR_FILENO, line.data(), line.size());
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
            // Counts the main save's writes only: the kill lands in the file that matters most.
            auto writes = std::make_shared<long>(0);
            const std::string mainTemp = "/" + shell::SaveLoadManager::MAIN_FILE + ".tmp-";
            files.setBeforeRenameHook([writes, killAt, mode, mainTemp](const std::string& temp) {
                if (temp.find(mainTemp) == std::string::npos || ++*writes < killAt) return true;
                if (mode == "mid-write") {
                    std::error_code ec;
                    std::filesystem::resize_file(temp, std::filesystem::file_size(temp, ec) / 2, ec);
                }
                ::kill(::getpid(), SIGKILL);
                return false;
            });
        }
        // Main and side files in turn; the main save as a game saves its text.
        for (long k = 1; k <= n; ++k) {
            auto& dict = shell::SaveLoadGameManager::I().dict;
            if (!dict) dict.emplace();
            (*dict)[1][3] = gameRecord(k);
            if (!shell::SaveLoadManager::I().save()) {
                files.setBeforeRenameHook({});
                error = "main save " + std::to_string(k) + " failed";
                return false;
            }
            reportSaved(k);
            for (const char* f : SIDE_FILES) core::TextFile(f).save(sideRecord(k));
        }
        files.setBeforeRenameHook({});
        return true;
    });
    // save check [K]: every file absent or whole; with K, the K-th main save was complete, so the
    // main save must be there and hold record K (or K+1, written but not yet reported).
    script.addCommand("save check", [](const std::vector<std::string>& a, std::string& error) {
        long done = 0;
        try {
            done = a.empty() ? 0 : std::stol(a[0]);
        } catch (...) {
            done = -1;
        }
        if (done < 0) {
            error = "save check [K]";
            return false;
        }
        auto& files = rt::Runtime::current().files();
        bool ok = false;
        const std::string text = files.readNow(rt::FileStore::Dir::Documents, shell::SaveLoadManager::MAIN_FILE, &ok);
        if (!ok) {
            if (done == 0) {
                rt::Log::print("save check: no main save yet, none was complete");
            } else {
                error = "the main save is missing after save " + std::to_string(done) + " was complete";
                return false;
            }
        } else {
            auto record = shell::SaveRecordVO::decode(text);
            if (!record) {
                error = "the main save is not a whole record";
                return false;
            }
            long held = 0;
            for (const auto& e : record->gameData) {
                auto entry = shell::SaveRecordVO::splitEntry(e);
                if (!entry || entry->type != 1 || entry->id != 3) continue;
                held = wholeGameRecord(entry->text);
                if (!held) {
                    error = "the main save holds a torn game text";
                    return false;
                }
            }
            if (done > 0 && (held < done || held > done + 1)) {
                error = "the main save holds record " + std::to_string(held) + " after save " + std::to_string(done) +
                        " was complete (rolled back or ahead)";
                return false;
            }
        }
        for (const char* f : SIDE_FILES) {
            bool found = false;
            const std::string side = files.readNow(rt::FileStore::Dir::Storage, f, &found);
            if (found && !wholeSideRecord(side)) {
                error = std::string(f) + " is not a whole record";
                return false;
            }
        }
        rt::Log::print("save check: every file is whole");
        return true;
    });
}
