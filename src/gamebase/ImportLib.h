#pragma once

namespace gamebase {

// Made once when a game root is added; it holds nothing and does nothing. Art and sounds are found
// by name at run time, so there is nothing to pull in here.
class ImportLib {};

}  // namespace gamebase
