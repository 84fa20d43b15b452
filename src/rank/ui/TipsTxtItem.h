#pragma once
#include <memory>
#include <string>

namespace rt { class Container; class TextField; }

namespace rank {

// A tip's text on a skin in place, the skin holding a text field named `_txt`: setting the text
// makes the field 20 px wider than the text and centres it on the skin's origin.
class TipsTxtItem {
public:
    explicit TipsTxtItem(std::shared_ptr<rt::Container> skin);
    std::string text() const;
    void setText(const std::string& t);
    const std::shared_ptr<rt::TextField>& field() const { return field_; }

private:
    std::shared_ptr<rt::Container> skin_;
    std::shared_ptr<rt::TextField> field_;
};

}  // namespace rank
