#include "shell/mobileTool/file/MobileSaveLoad.h"

#include "runtime/Log.h"
#include "runtime/Runtime.h"

namespace shell {

rt::FileStore::Dir MobileSaveLoad::place(const std::string& fileName, bool withApp) {
    if (withApp) return rt::FileStore::Dir::Storage;
    if (rt::Runtime::exists() && rt::Runtime::current().files().resolve(rt::FileStore::Dir::Documents, fileName).empty())
        return rt::FileStore::Dir::Storage;
    return rt::FileStore::Dir::Documents;
}

MobileSaveLoad::MobileSaveLoad(std::string name, bool withApp)
    : fileName(name), file_(name, place(fileName, withApp)), private_(std::move(name), rt::FileStore::Dir::Storage) {}

std::string MobileSaveLoad::url() const {
    return rt::Runtime::exists() ? rt::Runtime::current().files().resolve(file_.dir(), fileName) : std::string();
}

bool MobileSaveLoad::save(const std::string& data, Failure fHand, std::any exData) {
    exData_ = std::move(exData);
    const bool documents = file_.dir() == rt::FileStore::Dir::Documents;
    if (file_.save(data)) {
        // The documents copy is current again: a private copy from an earlier failure would shadow it.
        if (documents && private_.exists()) private_.remove();
        return true;
    }
    if (documents && private_.save(data)) {
        rt::Log::print("MobileSaveLoad: documents unusable, " + fileName + " written to private storage");
        return true;
    }
    // The datum handed back is the one of this operation, as it was when the failure happened.
    if (fHand) fHand(exData_);
    return false;
}

bool MobileSaveLoad::keepAsideLastRead(const std::string& suffix, std::string* error) {
    core::TextFile& f = reading_ ? *reading_ : file_;
    return f.moveTo(fileName + suffix, error);
}

void MobileSaveLoad::load(ReadResult rHand, Failure fHand, std::any exData) {
    exData_ = std::move(exData);
    // A private copy of a documents file exists only while documents could not be written: it is
    // the newer one.
    reading_ = file_.dir() == rt::FileStore::Dir::Documents && private_.exists() ? &private_ : &file_;
    reading_->load(rHand ? core::TextFile::ReadResult([this, r = std::move(rHand)](const std::string& text) {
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
