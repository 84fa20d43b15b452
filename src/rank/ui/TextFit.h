#pragma once

namespace rt { class TextField; }

namespace rank {

// Keeps a one-line text inside its field: the skin's font size while the line fits, smaller until
// it does otherwise, the line's middle kept where it was.
class TextFit {
public:
    // Remembers the field's size and place as the skin set them.
    explicit TextFit(const rt::TextField* field = nullptr);
    // After each setText.
    void apply(rt::TextField& field) const;

private:
    float size_ = 0, y_ = 0;
};

}  // namespace rank
