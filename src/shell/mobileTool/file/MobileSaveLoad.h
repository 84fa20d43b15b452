#pragma once
#include <any>
#include <functional>
#include <string>

#include "runtime/FileStore.h"

namespace shell {

// One text file of the app: in the private storage directory (`withApp`) or in the documents
// directory, falling back to the same file in private storage when the documents directory cannot
// be used (the path refused, the folder or the write failing). Files larger than MAX_BYTES, far
// beyond any record the app writes, are unreadable. Writes are
// immediate and atomic; reads report between frames. One operation at a time: a new one replaces
// the handlers and the extra datum of the last.
class MobileSaveLoad {
public:
    using ReadResult = std::function<void(const std::string& text, const std::any& exData)>;
    using Failure = std::function<void(const std::any& exData)>;

    explicit MobileSaveLoad(std::string fileName, bool withApp = true);

    static constexpr std::size_t MAX_BYTES = 4u << 20;
    const std::string fileName;
    rt::FileStore::Dir dir() const { return dir_; }
    std::string url() const;  // the full native path

    bool save(const std::string& data, Failure fHand = {}, std::any exData = {});
    // Why the last read failed ("no such file", "too large (...)"), for the log.
    const std::string& lastError() const { return lastError_; }
    void load(ReadResult rHand = {}, Failure fHand = {}, std::any exData = {});

private:
    void readFrom(rt::FileStore::Dir d);
    rt::FileStore::Dir dir_;
    Failure writeFHand_;
    ReadResult readRHand_;
    Failure readFHand_;
    std::any exData_;
    rt::FileStore::ReadHandle read_;
    std::string lastError_;
};

}  // namespace shell
