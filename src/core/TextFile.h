#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "runtime/FileStore.h"

namespace core {

// One text file in one directory of the app (private storage unless told otherwise): the reduced
// save facility of the leaderboard client and the cross-promotion, and what the shell's
// MobileSaveLoad is built on. Writes are immediate and atomic; reads report between frames. One
// operation at a time: a new one replaces the handlers of the last. Files larger than MAX_BYTES, far
// beyond any record the app writes, are unreadable.
class TextFile {
public:
    using ReadResult = std::function<void(const std::string& text)>;
    using Failure = std::function<void()>;

    static constexpr std::size_t MAX_BYTES = 4u << 20;
    explicit TextFile(std::string fileName, rt::FileStore::Dir dir = rt::FileStore::Dir::Storage);

    const std::string fileName;
    rt::FileStore::Dir dir() const { return dir_; }

    // False (and fHand) when there is no runtime or the write fails.
    bool save(const std::string& data, Failure fHand = {});
    // rHand with the whole text, or fHand when the file cannot be opened or read.
    void load(ReadResult rHand = {}, Failure fHand = {});
    // Why the last read failed ("no such file", "not a regular file", "too large (...)").
    const std::string& lastError() const { return lastError_; }
    bool exists() const;
    // Written readable by the owner alone (the file holds a secret).
    bool ownerOnly = false;
    bool remove();
    // Renames the file (whatever is in its place) to `name` in the same directory, replacing it.
    bool moveTo(const std::string& name, std::string* error = nullptr);

private:
    rt::FileStore::Dir dir_;
    Failure writeFHand_;
    ReadResult readRHand_;
    Failure readFHand_;
    rt::FileStore::ReadHandle read_;
    std::string lastError_;
};

}  // namespace core
