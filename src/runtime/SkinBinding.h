#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Container.h"

namespace rt {

class ArtLibrary;
class Clip;

namespace skin_detail {
DisplayObjectPtr findChild(const Container& root, const std::string& name);  // depth-first, root excluded
std::string describe(const Container& root);                                  // for messages
void reportMissing(const Container& root, const std::string& name);
void reportWrongClass(const Container& root, const DisplayObject& found, const std::string& name);
}  // namespace skin_detail

// The named child of a skin, searched depth-first below `root`, as T. A missing child, or one of
// another class, gives nullptr and one logged line naming the skin and the child.
template <class T>
std::shared_ptr<T> bindChild(Container& root, const std::string& name) {
    DisplayObjectPtr found = skin_detail::findChild(root, name);
    if (!found) {
        skin_detail::reportMissing(root, name);
        return nullptr;
    }
    auto typed = std::dynamic_pointer_cast<T>(found);
    if (!typed) skin_detail::reportWrongClass(root, *found, name);
    return typed;
}

// Builds an element's skin on a library symbol and binds its named children to the element's
// fields:
//     auto skin = SkinBinding::build("box_setting");
//     SkinBinding(skin).bind(close_btn, "close_btn").bind(title_txt, "title_txt");
// Children keep their identity across the skin's frames, so bound fields stay valid.
class SkinBinding {
public:
    // A clip of the symbol, stopped on frame 1; an unknown symbol gives an empty clip (logged).
    static std::shared_ptr<Clip> build(const std::string& symbol);  // from the current runtime's art
    static std::shared_ptr<Clip> build(const ArtLibrary& art, const std::string& symbol);

    explicit SkinBinding(std::shared_ptr<Container> skin);

    template <class T>
    SkinBinding& bind(std::shared_ptr<T>& field, const std::string& name) {
        field = skin_ ? bindChild<T>(*skin_, name) : nullptr;
        if (!field) missing_.push_back(name);
        return *this;
    }

    const std::shared_ptr<Container>& skin() const { return skin_; }
    const std::vector<std::string>& missing() const { return missing_; }  // names not bound
    bool complete() const { return missing_.empty(); }

private:
    std::shared_ptr<Container> skin_;
    std::vector<std::string> missing_;
};

}  // namespace rt
