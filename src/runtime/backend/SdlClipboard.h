#pragma once
#include "runtime/Clipboard.h"

namespace rt {

// The system clipboard through SDL (needs its video subsystem). Failures are logged; reading then
// gives nothing.
class SdlClipboard : public Clipboard {
public:
    std::string text() const override;
    void setText(const std::string& utf8) override;
};

}  // namespace rt
