#pragma once
#include <string>

namespace rt {

// The clipboard's text, as the stage's copy, cut and paste keys use it. This one keeps it in the
// process (headless runs, tests); a window puts the system's clipboard in its place.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string text() const;
    virtual void setText(const std::string& utf8);

private:
    std::string text_;
};

}  // namespace rt
