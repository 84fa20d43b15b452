// The map art provides every child the map screen binds, on all three design sizes.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "runtime/ArtLoader.h"
#include "runtime/ArtTypes.h"

namespace {

// Parsed on the first call and kept in a static, so every test shares one result and the pointers
// that symbol() and child() hand out stay valid until the program ends.
const rt::ArtLoader::Result& mapArt() {
    static const rt::ArtLoader::Result r = [] {
        std::ifstream in(std::string(KV_MAP_TEST_ART) + "/map.svg");
        std::stringstream ss;
        ss << in.rdbuf();
        return rt::ArtLoader::parse(ss.str(), "map.svg");
    }();
    return r;
}

// Returns the first symbol with exactly this name, or null, so callers check the result before
// they follow it.
const rt::SymbolDef* symbol(const std::string& name) {
    for (auto& s : mapArt().symbols)
        if (s->name == name) return s.get();
    return nullptr;
}

// Looks at direct children only: something placed inside containerObject is found by asking for
// the content of containerObject first.
const rt::ChildDecl* child(const rt::SymbolDef& s, const std::string& name) {
    for (auto& c : s.children)
        if (c.name == name) return &c;
    return nullptr;
}

// The symbol a child shows: its own nested content or the symbol it instantiates.
const rt::SymbolDef* content(const rt::ChildDecl& c) {
    // Nested content wins over the kind. An instance may still give null when its symbol name is
    // unknown, and other kinds, such as text, have no content.
    if (c.nested) return c.nested.get();
    return c.kind == rt::ChildDecl::Kind::Instance ? symbol(c.symbol) : nullptr;
}

}  // namespace

TEST(MapArt, ParsesCleanly) {
    ASSERT_TRUE(mapArt().ok);
    // A parse can succeed and still leave messages; each one fails the test, and all of them are
    // listed in one run.
    for (auto& m : mapArt().messages) ADD_FAILURE() << m;
}

// The parameter is the symbol name of one skin, so each design size passes or fails by itself.
class MapSkinArt : public testing::TestWithParam<const char*> {};

TEST_P(MapSkinArt, HasEveryBoundChild) {
    const rt::SymbolDef* skin = symbol(GetParam());
    ASSERT_NE(skin, nullptr);
    for (const char* n : {"setting_btn", "containerObject", "arrow", "range", "doorHot", "c1", "c2", "c3", "c4", "c5",
                          "c6", "c7"})
        EXPECT_NE(child(*skin, n), nullptr) << n;
    const rt::ChildDecl* cont = child(*skin, "containerObject");
    ASSERT_NE(cont, nullptr);
    const rt::SymbolDef* inner = content(*cont);
    ASSERT_NE(inner, nullptr);
    // Buildings 3, 4, 6 and 7 and the door stand among the walkers; 1, 2 and 5 lie in the skin.
    for (const char* n : {"b3", "b4", "b6", "b7", "door"}) EXPECT_NE(child(*inner, n), nullptr) << n;
    for (const char* n : {"b1", "b2", "b5"}) EXPECT_NE(child(*skin, n), nullptr) << n;
    for (int b = 1; b <= 7; ++b) {
        const std::string n = "b" + std::to_string(b);
        // The skin is tried first and the container second, so one loop covers both layers: b1
        // comes from the skin, b3 from the container.
        const rt::ChildDecl* c = child(*skin, n) ? child(*skin, n) : child(*inner, n);
        ASSERT_NE(c, nullptr) << n;
        const rt::SymbolDef* art = content(*c);
        ASSERT_NE(art, nullptr) << n;
        EXPECT_EQ(art->frames, 2) << n << ": normal and selected frames";
        // The two frames are states, not an animation, so the clip must not start playing by
        // itself.
        EXPECT_TRUE(c->startStopped) << n;
    }
    const rt::SymbolDef* arrow = content(*child(*skin, "arrow"));
    ASSERT_NE(arrow, nullptr);
    EXPECT_NE(child(*arrow, "a1"), nullptr);
    EXPECT_FALSE(child(*skin, "arrow")->visible);
    const rt::SymbolDef* btn = content(*child(*skin, "setting_btn"));
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->frames, 3) << "up, pressed, disabled";
}

INSTANTIATE_TEST_SUITE_P(AllDesignSizes, MapSkinArt, testing::Values("ui_map1", "ui_map1_ip4", "ui_map1_ip5"));

TEST(MapArt, RobotHasEightDirectionsEachWithAWalkCycle) {
    const rt::SymbolDef* man = symbol("man2");
    ASSERT_NE(man, nullptr);
    std::set<std::string> labels;
    for (auto& l : man->labels) labels.insert(l.name);
    const std::set<std::string> want = {"down", "up", "left", "right", "left_up", "right_up", "left_down", "right_down"};
    // Comparing whole sets catches an extra label as well as a missing one.
    EXPECT_EQ(labels, want);
    for (auto& l : man->labels) {
        const rt::ChildDecl* st = nullptr;
        // Children named st_mc may differ from one direction to the next; onFrame picks the one
        // present on the frame this label marks.
        for (auto& c : man->children)
            if (c.name == "st_mc" && c.onFrame(l.frame)) st = &c;
        ASSERT_NE(st, nullptr) << l.name;
        const rt::SymbolDef* cycle = content(*st);
        ASSERT_NE(cycle, nullptr) << l.name;
        EXPECT_GT(cycle->frames, 1) << l.name;
    }
}

TEST(MapArt, EachBuildingIsSignedWithTheGameOfItsNumber) {
    // Building n opens game n of the game list: its sign names that game.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((std::string(KV_MAP_TEST_ART) + "/../data/games.xml").c_str()));
    int checked = 0;
    for (auto play : doc.child("games").children("play")) {
        ++checked;
        const int id = play.attribute("gameID").as_int();
        const std::string name = play.attribute("gameName").as_string();
        const rt::SymbolDef* b = symbol("map.b" + std::to_string(id));
        ASSERT_NE(b, nullptr) << id;
        std::string sign;
        // The loop does not stop at a match, so with several texts the last one counts as the
        // sign.
        for (auto& c : b->children)
            if (c.kind == rt::ChildDecl::Kind::Text) sign = c.text.text;
        ASSERT_FALSE(sign.empty()) << "building " << id;
        EXPECT_NE(name.find(sign), std::string::npos) << "building " << id << " says " << sign << ", game is " << name;
    }
    // Without this count an empty game list would pass, since the loop body would not run at all.
    EXPECT_EQ(checked, 7);
}
