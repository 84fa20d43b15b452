#pragma once
#include <memory>
#include <string>

namespace rt { class Container; class TextField; }

namespace rank {

// An input field on a skin in place, the skin holding a text field named `_txt`. Starts empty and
// takes at most MAX_CHARS characters.
class InputTxtItem {
public:
    static constexpr int MAX_CHARS = 20;
    explicit InputTxtItem(std::shared_ptr<rt::Container> skin);

    std::string text() const;
    void setText(const std::string& t);
    bool displayAsPassword() const;
    void setDisplayAsPassword(bool v);
    const std::shared_ptr<rt::TextField>& field() const { return field_; }
    const std::shared_ptr<rt::Container>& skin() const { return skin_; }

private:
    std::shared_ptr<rt::Container> skin_;
    std::shared_ptr<rt::TextField> field_;
};

}  // namespace rank
