// The rules at their edges.
#include "ClawbeeFixture.h"

namespace {
class Rules : public cbtest::ClawbeeFixture {};
TEST_F(Rules, Placeholder) { startPlaying(); }
}  // namespace
