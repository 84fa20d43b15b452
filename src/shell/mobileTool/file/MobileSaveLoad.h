#pragma once
#include <any>
#include <functional>
#include <string>

#include "core/TextFile.h"
#include "runtime/FileStore.h"

namespace shell {

// One text file of the app: in the private storage directory (`withApp`) or in the documents
// directory, falling back to private storage when the documents directory cannot be used. The I/O
// is core::TextFile's; this adds the directory choice, the extra datum and `url`. One operation at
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

private:
    static rt::FileStore::Dir place(const std::string& fileName, bool withApp);
    core::TextFile file_;
    std::any exData_;
};

}  // namespace shell
