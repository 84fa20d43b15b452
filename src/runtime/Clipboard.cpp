/*
 * Holds one string: setText replaces it whole, and text returns a copy.
 */
#include "runtime/Clipboard.h"

namespace rt {

std::string Clipboard::text() const { return text_; }

void Clipboard::setText(const std::string& utf8) { text_ = utf8; }

}  // namespace rt
