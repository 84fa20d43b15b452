/*
 * Checks how typed pointers are filled from named children of a skin. The fixture loads a small
 * SVG symbol into its own ArtLibrary, SkinBinding::build makes an instance of it, and bind looks
 * names up at any depth. Failures are collected in missing and logged, not thrown, so a caller can
 * bind everything first and ask complete once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Log.h"
#include "runtime/SkinBinding.h"
#include "runtime/TextField.h"

using namespace rt;

namespace {
constexpr const char* kBox = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art">
  <g kv:symbol="test.box">
    <rect width="300" height="200" rx="24" fill="#8fd3ff" stroke="#3b2a1a" stroke-width="4"/>
    <g kv:name="panel">
      <g kv:name="close_btn"><circle cx="270" cy="30" r="32" fill="#ff7a59"/></g>
      <text kv:name="title_txt" x="20" y="40" font-size="28">设置</text>
    </g>
  </g>
</svg>)";

// Collects log lines while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        Log::setQuiet(true);
        // The sink captures this, so a LogCapture must stay where it was created for as long as it
        // lives.
        Log::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    // Clears the sink instead of restoring an earlier one, so captures can't be nested: the end of
    // the inner one would silence the outer one too.
    ~LogCapture() {
        Log::setSink({});
        Log::setQuiet(false);
    }
};
}  // namespace

class SkinBindingFixture : public ::testing::Test {
protected:
    ArtLibrary art;
    void SetUp() override { ASSERT_TRUE(art.loadModuleFromString(kBox, "test.svg")); }
};

TEST_F(SkinBindingFixture, BindsNestedChildrenByName) {
    auto skin = SkinBinding::build(art, "test.box");
    std::shared_ptr<Clip> close;
    std::shared_ptr<TextField> title;
    SkinBinding b(skin);
    // The type of the pointer decides which class is accepted. Both children sit inside panel, not
    // directly under the skin.
    b.bind(close, "close_btn").bind(title, "title_txt");
    EXPECT_TRUE(b.complete());
    ASSERT_TRUE(close);
    ASSERT_TRUE(title);
    EXPECT_EQ(close->name, "close_btn");
    EXPECT_EQ(title->text(), "设置");
    EXPECT_TRUE(skin->contains(close.get()));
}

TEST_F(SkinBindingFixture, MissingOrWrongClassIsLoggedAndLeftEmpty) {
    LogCapture log;
    auto skin = SkinBinding::build(art, "test.box");
    std::shared_ptr<Clip> notThere;
    std::shared_ptr<TextField> wrong;  // close_btn is a clip
    SkinBinding b(skin);
    b.bind(notThere, "help_btn").bind(wrong, "close_btn");
    EXPECT_EQ(notThere, nullptr);
    EXPECT_EQ(wrong, nullptr);
    // An absent name and a child of the wrong class are reported alike, in the order of the bind
    // calls.
    EXPECT_EQ(b.missing(), (std::vector<std::string>{"help_btn", "close_btn"}));
    // The capture began before build, so a count of two also shows that building a known symbol
    // logs nothing.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("test.box"), std::string::npos);
    EXPECT_NE(log.lines[0].find("help_btn"), std::string::npos);
    EXPECT_NE(log.lines[1].find("close_btn"), std::string::npos);
}

TEST_F(SkinBindingFixture, UnknownSymbolGivesAnEmptySkin) {
    LogCapture log;
    auto skin = SkinBinding::build(art, "test.nothing");
    // An unknown symbol still gives an object, only without children, so later bind calls need no
    // null check and simply end up incomplete.
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->numChildren(), 0);
    EXPECT_FALSE(log.lines.empty());
    std::shared_ptr<Clip> c;
    EXPECT_FALSE(SkinBinding(skin).bind(c, "close_btn").complete());
}

TEST(SkinBinding, BindChildOnCodeBuiltTrees) {
    auto root = std::make_shared<Container>();
    auto mid = std::make_shared<Container>();
    auto field = std::make_shared<TextField>();
    field->name = "score_txt";
    mid->addChild(field);
    root->addChild(mid);
    EXPECT_EQ(bindChild<TextField>(*root, "score_txt"), field);
    // Asking for a base class matches as well; the class need not be the exact one.
    EXPECT_EQ(bindChild<DisplayObject>(*root, "score_txt"), field);
}
