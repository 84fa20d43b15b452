#pragma once
#include <any>
#include <functional>
#include <string>

#include "core/TextFile.h"
#include "runtime/FileStore.h"

namespace shell {

// One text file of the app: in the private storage directory (`withApp`) or in the documents
// directory, falling back to the same file in private storage whenever the documents directory
// cannot be used (the path refused, its folder or the write failing). The I/O is core::TextFile's
// (regular files only, at most TextFile::MAX_BYTES); this adds the directory choice, the fallback,
// the extra datum and `url`. One operation at
// a time: a new one replaces the handlers and the extra datum of the last.
class MobileSaveLoad {
public:
    using ReadResult = std::function<void(const std::string& text, const std::any& exData)>;
    using Failure = std::function<void(const std::any& exData)>;

    explicit MobileSaveLoad(std::string fileName, bool withApp = true);

    const std::string fileName;
    rt::FileStore::Dir dir() const { return file_.dir(); }
    std::string url() const;  // the full native path

    bool save(const std::string& data, Failure fHand = {}, std::any exData = {});
    void load(ReadResult rHand = {}, Failure fHand = {}, std::any exData = {});
    // Renames the file the last read took (the documents file or its private copy) to its name
    // plus `suffix`, replacing an older one; false (and why) when that fails.
    bool keepAsideLastRead(const std::string& suffix, std::string* error = nullptr);
    // Why the last read failed, for the log.
    const std::string& lastError() const { return reading_ ? reading_->lastError() : file_.lastError(); }

private:
    static rt::FileStore::Dir place(const std::string& fileName, bool withApp);
    core::TextFile file_;
    core::TextFile private_;  // the documents file's fallback in private storage
    core::TextFile* reading_ = nullptr;
    std::any exData_;
};

}  // namespace shell
