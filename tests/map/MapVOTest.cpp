/*
 * Checks that MapVO prints row before column, defaults to zero for both, and is equal only when
 * both numbers match.
 */
#include <gtest/gtest.h>

#include "shell/display/ui/map/MapVO.h"

using shell::MapVO;

TEST(MapVO, TextFormAndEquality) {
    EXPECT_EQ(MapVO(6, 40).toString(), "(row=6, col=40)");
    EXPECT_EQ(MapVO().toString(), "(row=0, col=0)");
    EXPECT_TRUE(MapVO(6, 40).equal(MapVO(6, 40)));
    EXPECT_FALSE(MapVO(6, 40).equal(MapVO(40, 6)));
    EXPECT_FALSE(MapVO(6, 40).equal(MapVO(6, 41)));
    EXPECT_FALSE(MapVO(6, 40).equal(MapVO(7, 40)));
}
