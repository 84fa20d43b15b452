#include "shell/mobileTool/file/MobileSaveLoad.h"

#include "runtime/Runtime.h"

namespace shell {

MobileSaveLoad::MobileSaveLoad(std::string name, bool withApp)
    : fileName(std::move(name)), dir_(rt::FileStore::Dir::Storage) {
    if (!withApp) {
        dir_ = rt::FileStore::Dir::Documents;
        if (rt::Runtime::exists() && rt::Runtime::current().files().resolve(dir_, fileName).empty())
            dir_ = rt::FileStore::Dir::Storage;
    }
}

std::string MobileSaveLoad::url() const {
    return rt::Runtime::exists() ? rt::Runtime::current().files().resolve(dir_, fileName) : std::string();
}

bool MobileSaveLoad::save(const std::string& data, Failure fHand, std::any exData) {
    writeFHand_ = std::move(fHand);
    exData_ = std::move(exData);
    if (rt::Runtime::exists() && rt::Runtime::current().files().write(dir_, fileName, data)) return true;
    if (writeFHand_) writeFHand_(exData_);
    return false;
}

void MobileSaveLoad::load(ReadResult rHand, Failure fHand, std::any exData) {
    readRHand_ = std::move(rHand);
    readFHand_ = std::move(fHand);
    exData_ = std::move(exData);
    if (!rt::Runtime::exists()) {
        if (readFHand_) readFHand_(exData_);
        return;
    }
    // Handlers are copied before the call: a handler may start the next operation on this file.
    read_ = rt::Runtime::current().files().read(
        dir_, fileName,
        [this](const std::string& bytes) {
            auto r = readRHand_;
            auto ex = exData_;
            if (r) r(bytes, ex);
        },
        [this](const std::string&) {
            auto f = readFHand_;
            auto ex = exData_;
            if (f) f(ex);
        });
}

}  // namespace shell
