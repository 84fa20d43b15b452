#include "shell/mobileTool/file/MobileSaveLoad.h"

#include "runtime/Log.h"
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
    if (rt::Runtime::exists()) {
        auto& files = rt::Runtime::current().files();
        if (files.write(dir_, fileName, data)) {
            // The documents copy is current again: a private copy from an earlier failure would shadow it.
            if (dir_ == rt::FileStore::Dir::Documents && files.exists(rt::FileStore::Dir::Storage, fileName))
                files.remove(rt::FileStore::Dir::Storage, fileName);
            return true;
        }
        // Documents unusable (folder or write failed): the same file in private storage.
        if (dir_ == rt::FileStore::Dir::Documents && files.write(rt::FileStore::Dir::Storage, fileName, data)) {
            rt::Log::print("MobileSaveLoad: documents unusable, " + fileName + " written to private storage");
            return true;
        }
    }
    if (writeFHand_) writeFHand_(exData_);
    return false;
}

void MobileSaveLoad::load(ReadResult rHand, Failure fHand, std::any exData) {
    readRHand_ = std::move(rHand);
    readFHand_ = std::move(fHand);
    exData_ = std::move(exData);
    if (!rt::Runtime::exists()) {
        lastError_ = "no runtime";
        if (readFHand_) readFHand_(exData_);
        return;
    }
    // A private copy of a documents file exists only while documents could not be written: it is the
    // newer one.
    auto& files = rt::Runtime::current().files();
    const bool privateCopy = dir_ == rt::FileStore::Dir::Documents && files.exists(rt::FileStore::Dir::Storage, fileName);
    readFrom(privateCopy ? rt::FileStore::Dir::Storage : dir_);
}

void MobileSaveLoad::readFrom(rt::FileStore::Dir d) {
    // Handlers are copied before the call: a handler may start the next operation on this file.
    read_ = rt::Runtime::current().files().read(
        d, fileName,
        [this](const std::string& bytes) {
            auto r = readRHand_;
            auto ex = exData_;
            if (r) r(bytes, ex);
        },
        [this](const std::string& error) {
            lastError_ = error;
            auto f = readFHand_;
            auto ex = exData_;
            if (f) f(ex);
        },
        MAX_BYTES);
}

}  // namespace shell
