/*
 * Ties one file name and directory to the runtime's file store. Saving finishes within the call,
 * while loading keeps its handlers and read handle in the object until the store reports. Without
 * a runtime each operation fails through its normal result or handler.
 */
#include "core/TextFile.h"

#include "runtime/Runtime.h"

namespace core {

TextFile::TextFile(std::string name, rt::FileStore::Dir dir) : fileName(std::move(name)), dir_(dir) {}

bool TextFile::exists() const {
    return rt::Runtime::exists() && rt::Runtime::current().files().exists(dir_, fileName);
}

bool TextFile::remove() { return rt::Runtime::exists() && rt::Runtime::current().files().remove(dir_, fileName); }

bool TextFile::moveTo(const std::string& name, std::string* error) {
    if (!rt::Runtime::exists()) {
        if (error) *error = "no runtime";
        return false;
    }
    return rt::Runtime::current().files().moveAside(dir_, fileName, name, error);
}

bool TextFile::save(const std::string& data, Failure fHand) {
    writeFHand_ = std::move(fHand);
    if (rt::Runtime::exists() && rt::Runtime::current().files().write(dir_, fileName, data, nullptr, ownerOnly)) return true;
    if (writeFHand_) writeFHand_();
    return false;
}

void TextFile::load(ReadResult rHand, Failure fHand) {
    // Stored before the runtime check, so the failure handler also runs when there is none; it is
    // then called before load returns.
    readRHand_ = std::move(rHand);
    readFHand_ = std::move(fHand);
    if (!rt::Runtime::exists()) {
        lastError_ = "no runtime";
        if (readFHand_) readFHand_();
        return;
    }
    // Handlers are copied before the call: a handler may start the next operation on this file.
    read_ = rt::Runtime::current().files().read(
        dir_, fileName,
        [this](const std::string& bytes) {
            auto r = readRHand_;
            if (r) r(bytes);
        },
        [this](const std::string& error) {
            // Set before the handler runs, so the handler can ask lastError() for the reason. A
            // later successful read does not clear it.
            lastError_ = error;
            auto f = readFHand_;
            if (f) f();
        },
        MAX_BYTES);
}

}  // namespace core
