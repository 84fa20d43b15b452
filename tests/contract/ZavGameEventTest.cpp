/*
 * Checks the event that carries a type string and a std::any payload: its names, defaults,
 * copying, text form and the typed reading of payloads. Payload structs wrap themselves into the
 * std::any and are read back by their own read(), so a wrong struct shows up only at run time, as
 * a null result and one log line. The last test collects those lines through a log sink that
 * refers to a local vector, so the sink has to be taken out before the test returns.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "contract/SaveDataEventVO.h"
#include "contract/ShareButtonEventVO.h"
#include "contract/TipsEventVO.h"
#include "contract/ZavGameEvent.h"
#include "runtime/Log.h"

using contract::ZavGameEvent;

TEST(ZavGameEvent, TypesArePrefixedChineseWords) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {ZavGameEvent::EXIT_GAME, "退出游戏"},         {ZavGameEvent::READ_DATA, "读取数据"},
        {ZavGameEvent::SAVE_DATA, "保存数据"},         {ZavGameEvent::SHOW_TIPS, "弹出提示框"},
        {ZavGameEvent::SHOW_SHARE_BUTTON, "显示分享按钮"}, {ZavGameEvent::HIDE_SHARE_BUTTON, "隐藏分享按钮"},
        {ZavGameEvent::PAUSE_GAME, "暂停游戏"},        {ZavGameEvent::RESUME_GAME, "继续游戏"},
        {ZavGameEvent::ACTIVATE, "激活屏幕"},          {ZavGameEvent::DEACTIVATE, "休眠屏幕"},
    };
    // Compared as strings, since comparing the char pointers would compare addresses. With the
    // prefix ZAV_GAME_, EXIT_GAME has to read "ZAV_GAME_退出游戏".
    for (auto& [type, word] : cases) EXPECT_EQ(std::string(type), std::string(ZavGameEvent::NAME) + word);
}

TEST(ZavGameEvent, DefaultsAndCopyKeepAllFour) {
    ZavGameEvent plain(ZavGameEvent::EXIT_GAME);
    EXPECT_FALSE(plain.data.has_value());
    EXPECT_FALSE(plain.bubbles);
    EXPECT_FALSE(plain.cancelable);

    ZavGameEvent e(ZavGameEvent::SHOW_SHARE_BUTTON, 120, true, true);
    // Moved off None first, or the phase check on the clone would pass even if the phase were
    // copied.
    e.eventPhase = rt::EventPhase::AtTarget;
    ZavGameEvent c = e.clone();
    EXPECT_EQ(c.type, e.type);
    EXPECT_EQ(std::any_cast<int>(c.data), 120);
    EXPECT_TRUE(c.bubbles);
    EXPECT_TRUE(c.cancelable);
    EXPECT_EQ(c.eventPhase, rt::EventPhase::None);  // a copy is a fresh, undispatched event
}

TEST(ZavGameEvent, TextFormNamesClassAndFields) {
    ZavGameEvent e(ZavGameEvent::SHOW_TIPS, std::string("加载题库失败"));
    e.eventPhase = rt::EventPhase::Capturing;
    EXPECT_EQ(e.toString(),
              "[ZavGameEvent type=\"ZAV_GAME_弹出提示框\" data=\"加载题库失败\" bubbles=false cancelable=false "
              "eventPhase=1]");
    // A list prints in brackets with its strings quoted, and a callback, which has no text of its
    // own, prints as the word function.
    ZavGameEvent save(ZavGameEvent::SAVE_DATA,
                      std::vector<std::any>{std::string("x"), ZavGameEvent::SaveCallback([] {})});
    EXPECT_NE(save.toString().find("data=[\"x\",function]"), std::string::npos);
}

TEST(ZavGameEvent, PayloadsReadOnlyTheirOwnStructAndNameAMismatch) {
    std::vector<std::string> lines;
    rt::Log::setQuiet(true);
    rt::Log::setSink([&](const std::string& l) { lines.push_back(l); });

    contract::ShareButtonEventVO share;
    share.score = 70;
    ZavGameEvent e(ZavGameEvent::SHOW_SHARE_BUTTON, share.wrap());
    const auto* got = contract::ShareButtonEventVO::read(e.data);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->score, 70);
    EXPECT_TRUE(lines.empty());
    EXPECT_NE(e.toString().find("data={score:70}"), std::string::npos);

    // A bare number where the struct belongs, and no payload at all: named, logged, no throw.
    for (const std::any& bad : {std::any(70), std::any()}) {
        // Emptied for each bad payload, so the size check proves one line per failed read.
        lines.clear();
        EXPECT_EQ(contract::ShareButtonEventVO::read(bad), nullptr);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(ZavGameEvent::SHOW_SHARE_BUTTON), std::string::npos);
        EXPECT_NE(lines[0].find("ShareButtonEventVO"), std::string::npos);
    }
    lines.clear();
    // A properly wrapped payload of another struct is refused as well, and the log names the
    // struct that was asked for.
    EXPECT_EQ(contract::SaveDataEventVO::read(contract::TipsEventVO{{}, "x"}.wrap()), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SaveDataEventVO"), std::string::npos);
    rt::Log::setSink({});
}
