#include "shell/mobileTool/file/MobileSaveLoad.h"

#include "runtime/Runtime.h"

namespace shell {

rt::FileStore::Dir MobileSaveLoad::place(const std::string& fileName, bool withApp) {
    if (withApp) return rt::FileStore::Dir::Storage;
    if (rt::Runtime::exists() && rt::Runtime::current().files().resolve(rt::FileStore::Dir::Documents, fileName).empty())
        return rt::FileStore::Dir::Storage;
    return rt::FileStore::Dir::Documents;
}

MobileSaveLoad::MobileSaveLoad(std::string name, bool withApp)
    : fileName(name), file_(std::move(name), place(fileName, withApp)) {}

std::string MobileSaveLoad::url() const {
    return rt::Runtime::exists() ? rt::Runtime::current().files().resolve(file_.dir(), fileName) : std::string();
}

bool MobileSaveLoad::save(const std::string& data, Failure fHand, std::any exData) {
    exData_ = std::move(exData);
    // The datum handed back is the one of this operation, as it was when the failure happened.
    return file_.save(data, fHand ? core::TextFile::Failure([this, f = std::move(fHand)] { f(exData_); })
                                  : core::TextFile::Failure{});
}

void MobileSaveLoad::load(ReadResult rHand, Failure fHand, std::any exData) {
    exData_ = std::move(exData);
    file_.load(rHand ? core::TextFile::ReadResult([this, r = std::move(rHand)](const std::string& text) {
                   auto ex = exData_;
                   r(text, ex);
               })
                     : core::TextFile::ReadResult{},
               fHand ? core::TextFile::Failure([this, f = std::move(fHand)] {
                   auto ex = exData_;
                   f(ex);
               })
                     : core::TextFile::Failure{});
}

}  // namespace shell
