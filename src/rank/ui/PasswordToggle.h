#pragma once
#include <memory>
#include <vector>

namespace rank {

class InputTxtItem;
class TouchScreenButton;

// The show-password toggle of the login and register boxes: selected (frame 3) shows the typed
// characters, otherwise they are masked.
class PasswordToggle {
public:
    static void wire(const std::shared_ptr<TouchScreenButton>& btn, std::vector<std::shared_ptr<InputTxtItem>> fields);
    static void set(const std::shared_ptr<TouchScreenButton>& btn, const std::vector<std::shared_ptr<InputTxtItem>>& fields,
                    bool shown);
};

}  // namespace rank
