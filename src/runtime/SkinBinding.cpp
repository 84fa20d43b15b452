/*
 * Creates skin clips from art symbols and writes the log lines for children that cannot be bound.
 * Problems are logged rather than thrown, and both build functions return a usable clip, so
 * callers need no null check on it. The binding templates in the header call the helpers here.
 */
#include "runtime/SkinBinding.h"

#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

namespace rt {

namespace skin_detail {

DisplayObjectPtr findChild(const Container& root, const std::string& name) { return root.findByName(name); }

// The first non-empty label wins: symbol name, instance name, type name, then class name.
std::string describe(const Container& root) {
    if (auto* clip = dynamic_cast<const Clip*>(&root); clip && !clip->symbolName().empty()) return clip->symbolName();
    if (!root.name.empty()) return root.name;
    return root.typeName.empty() ? root.className() : root.typeName;
}

void reportMissing(const Container& root, const std::string& name) {
    Log::print("skin '" + describe(root) + "': no child '" + name + "'");
}

void reportWrongClass(const Container& root, const DisplayObject& found, const std::string& name) {
    Log::print("skin '" + describe(root) + "': child '" + name + "' is a " + found.className() +
               ", not the kind the field expects");
}

}  // namespace skin_detail

std::shared_ptr<Clip> SkinBinding::build(const std::string& symbol) {
    // Checked before current() is used, so a skin can be requested without a runtime.
    if (!Runtime::exists()) {
        Log::print("skin '" + symbol + "': no runtime to build it with");
        return std::make_shared<Clip>();
    }
    return build(Runtime::current().art(), symbol);
}

std::shared_ptr<Clip> SkinBinding::build(const ArtLibrary& art, const std::string& symbol) {
    auto clip = art.create(symbol);  // logs an unknown symbol and gives an empty clip
    return clip ? clip : std::make_shared<Clip>();
}

SkinBinding::SkinBinding(std::shared_ptr<Container> skin) : skin_(std::move(skin)) {
    // A null skin is accepted: each later bind() sets its field to null and lists the name as
    // missing, without a further log line.
    if (!skin_) Log::print("skin: binding children of nothing");
}

}  // namespace rt
