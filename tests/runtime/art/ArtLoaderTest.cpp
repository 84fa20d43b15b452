/*
 * Checks what ArtLoader::parse makes of SVG text: the symbols with their children, frames, labels,
 * texts and motion keys, and the messages about what it could not use. The tests parse small
 * modules held in strings, mostly wrapped by module(), and pick results by name with symbolNamed
 * and childNamed. Two kinds of trouble are kept apart: broken XML or too deep nesting clears ok
 * and leaves no symbols, while a bad marking or number costs one message with file and line and
 * the symbol still loads.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/ArtLoader.h"
#include "runtime/ArtTypes.h"

using rt::ArtLoader;
using rt::ChildDecl;

namespace {

std::string module(const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kv=\"https://kelvanto.app/art\">\n" + body + "\n</svg>\n";
}

// The pointer is borrowed from r, so the result has to stay alive while it is used; null when no
// symbol has the name.
const rt::SymbolDef* symbolNamed(const ArtLoader::Result& r, const std::string& name) {
    for (auto& s : r.symbols)
        if (s->name == name) return s.get();
    return nullptr;
}

// Looks at direct children only, so finding a name here also shows that no extra level was put
// around it.
const ChildDecl* childNamed(const rt::SymbolDef& s, const std::string& name) {
    for (auto& c : s.children)
        if (c.name == name) return &c;
    return nullptr;
}

// `element` on line 4 of symbol a, after a good rect: one message naming line 4 and holding
// `fragment`, and the symbol still loads.
void expectReportedOnItsLineAndSkipped(const std::string& element, const std::string& fragment) {
    // The checks below are shared by all cases, so a failure has to say which element it was
    // about.
    SCOPED_TRACE(element);
    auto r = ArtLoader::parse(module("<g kv:symbol=\"a\">\n<rect width=\"5\" height=\"5\"/>\n" + element + "\n</g>"), "m.svg");
    EXPECT_TRUE(r.ok);
    // A fatal failure leaves only this helper, before messages[0] is read; the caller's loop goes
    // on with its next case.
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].rfind("m.svg:4: ", 0), 0u) << r.messages[0];
    EXPECT_NE(r.messages[0].find(fragment), std::string::npos) << r.messages[0];
    EXPECT_NE(symbolNamed(r, "a"), nullptr);
}

}  // namespace

TEST(ArtLoader, MalformedFileReportsFileAndLineAndLoadsNothing) {
    std::string text = "<svg xmlns:kv=\"https://kelvanto.app/art\">\n<g kv:symbol=\"a\">\n<rect width=\"4\" height=\"4\">\n</g>\n</svg>\n";
    auto r = ArtLoader::parse(text, "art/broken.svg");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.symbols.empty());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].rfind("art/broken.svg:4: ", 0), 0u) << r.messages[0];
}

TEST(ArtLoader, BadMarkingsAreReportedWithTheirLineAndSkipped) {
    // Frames count from 1 and a range may not run backwards, hence "0" and "3-2"; the mask fails
    // because it has three numbers instead of four.
    struct Case {
        const char* element;
        const char* fragment;
    } cases[] = {
        {"<g kv:frame=\"0\"><rect width=\"5\" height=\"5\"/></g>", "bad frame \"0\""},
        {"<g kv:frame=\"3-2\"><rect width=\"5\" height=\"5\"/></g>", "bad frame \"3-2\""},
        {"<use href=\"#b\" kv:frame=\"1-4\" kv:tween=\"q:0>1\"/>", "bad motion \"q:0>1\""},
        {"<use href=\"#b\" kv:mask=\"1 2 3\"/>", "bad mask"},
        {"<rect transform=\"spin(3)\" width=\"5\" height=\"5\"/>", "cannot read transform"},
        {"<g kv:frame=\"2\" transform=\"translate(4 4)\"><rect width=\"5\" height=\"5\"/></g>", "transform on a frame group"},
    };
    for (const auto& c : cases) expectReportedOnItsLineAndSkipped(c.element, c.fragment);
}

TEST(ArtLoader, MalformedOrHugeNumbersAreReportedWithTheirLineAndIgnored) {
    // 1e39 and 3.5e38 lie beyond the largest float, about 3.4e38. -2e7 and 1e30 would fit in a
    // float and are still refused, so the accepted range is narrower than the type.
    struct Case {
        const char* element;
        const char* fragment;
    } cases[] = {
        {"<rect width=\"5\" height=\"5\" ry=\"<rect8\"/>", "bad number ry=\"<rect8\""},
        {"<rect width=\"5x\" height=\"5\"/>", "bad number width=\"5x\""},
        {"<circle cx=\"1e39\" cy=\"2\" r=\"2\"/>", "bad number cx=\"1e39\""},
        {"<text x=\"0\" y=\"3.5e38\">A</text>", "bad number y=\"3.5e38\""},
        {"<use href=\"#b\" x=\"-2e7\"/>", "bad number x=\"-2e7\""},
        {"<text font-size=\"1e30\">A</text>", "bad font-size \"1e30\""},
    };
    for (const auto& c : cases) expectReportedOnItsLineAndSkipped(c.element, c.fragment);
    // Plain numbers, with or without "px", pass without a word.
    auto fine = ArtLoader::parse(module("<g kv:symbol=\"a\"><rect x=\"-3.5\" width=\"5px\" height=\" 1e2 \"/>"
                                        "<text y=\"30\" font-size=\"24px\">A</text></g>"),
                                 "m.svg");
    // The streamed messages[0] is evaluated only when the expectation fails, that is, when there
    // is a message to read.
    EXPECT_TRUE(fine.messages.empty()) << fine.messages[0];
}

TEST(ArtLoader, FramesRangesLabelsAndEveryFrameArt) {
    auto r = ArtLoader::parse(module(R"svg(
<g kv:symbol="btn" transform="translate(500 500)">
  <rect width="100" height="80" fill="#ffcc33"/>
  <g kv:frame="1" kv:label="up"><circle cx="50" cy="40" r="10"/></g>
  <g kv:frame="2-3" kv:label="down"><circle cx="50" cy="40" r="20"/></g>
  <g kv:frame="5" kv:label="end"/>
</g>)svg"),
                              "ui.svg");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.messages.empty());
    const auto* s = symbolNamed(r, "btn");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->module, "ui");
    // The empty "end" group draws nothing and adds no child, yet its frame 5 sets the symbol's
    // length. Frame 4, which no group names, shows the background alone.
    EXPECT_EQ(s->frames, 5);
    ASSERT_EQ(s->labels.size(), 3u);
    EXPECT_EQ(s->labels[1].name, "down");
    // A label sits on the first frame of its group's range: 2 for "2-3".
    EXPECT_EQ(s->labels[1].frame, 2);
    EXPECT_EQ(s->labels[2].frame, 5);
    ASSERT_EQ(s->children.size(), 3u);
    // The symbol's own transform only lays out the preview: the background sits at its own origin.
    const auto& bg = s->children[0];
    EXPECT_EQ(bg.kind, ChildDecl::Kind::Leaf);
    // Art outside any frame group spans the whole timeline, here 1 to 5, including frames that are
    // declared after it.
    EXPECT_EQ(bg.firstFrame, 1);
    EXPECT_EQ(bg.lastFrame, 5);
    EXPECT_FLOAT_EQ(bg.leaf->bounds.x, 0);
    EXPECT_FLOAT_EQ(bg.leaf->bounds.width, 100);
    EXPECT_FLOAT_EQ(bg.leaf->bounds.height, 80);
    EXPECT_EQ(s->children[2].firstFrame, 2);
    EXPECT_EQ(s->children[2].lastFrame, 3);
    // Centre 50 minus radius 20 gives 30, and twice the radius gives the width of 40.
    EXPECT_FLOAT_EQ(s->children[2].leaf->bounds.x, 30);
    EXPECT_FLOAT_EQ(s->children[2].leaf->bounds.width, 40);
    EXPECT_NE(bg.leaf->id, s->children[1].leaf->id);
}

TEST(ArtLoader, ChildrenSplitLeavesAndKeepTheirDeclarations) {
    auto r = ArtLoader::parse(module(R"svg(
<defs><linearGradient id="g1"><stop offset="0" stop-color="#fff"/></linearGradient>
      <linearGradient id="unused"/></defs>
<g kv:symbol="scene">
  <rect width="10" height="10" fill="url(#g1)"/>
  <rect x="10" width="10" height="10"/>
  <g transform="translate(100 50)" opacity="0.5">
    <use href="#piece" kv:name="score_mc" x="5" y="6" transform="rotate(90)" kv:play="stop"/>
  </g>
  <text kv:name="word_txt" x="200" y="140" font-size="40" fill="#ff7a59" font-weight="bold"
        text-anchor="middle" kv:width="400" kv:height="56" kv:wrap="true">成语 Idiom</text>
  <text kv:name="name_txt" x="10" y="30" style="font-size:20" kv:input="true" kv:maxchars="8" kv:password="true">a</text>
  <g kv:name="back_btn" transform="translate(900 20) scale(-1 1)" kv:mask="0 0 64 64" kv:visible="false">
    <g kv:frame="1"><rect width="64" height="64"/></g>
    <g kv:frame="2"><rect width="64" height="64" fill="#9b7bff"/></g>
  </g>
  <path d="M0 0 L1 1"/>
</g>)svg"),
                              "shell.svg");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.messages.empty()) << r.messages[0];
    const auto* s = symbolNamed(r, "scene");
    ASSERT_NE(s, nullptr);
    // The merged rects, score_mc, word_txt, name_txt, back_btn and the final path. The unnamed
    // group around score_mc is not a child itself: its transform and opacity pass to the use
    // inside it.
    ASSERT_EQ(s->children.size(), 6u);
    EXPECT_EQ(s->children[0].kind, ChildDecl::Kind::Leaf);  // the two rects are one leaf
    EXPECT_FLOAT_EQ(s->children[0].leaf->bounds.width, 20);
    // A leaf's svg carries the gradient its fill refers to, and leaves out definitions that it
    // does not use.
    EXPECT_NE(s->children[0].leaf->svg.find("id=\"g1\""), std::string::npos);
    EXPECT_EQ(s->children[0].leaf->svg.find("unused"), std::string::npos);
    EXPECT_EQ(s->children[5].kind, ChildDecl::Kind::Leaf);  // art after the children is its own leaf

    const auto* use = childNamed(*s, "score_mc");
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->kind, ChildDecl::Kind::Instance);
    // No symbol "piece" exists in this module, and that brings no message: parse keeps the name
    // without resolving it.
    EXPECT_EQ(use->symbol, "piece");
    EXPECT_TRUE(use->startStopped);
    // translate(100 50) rotate(90) translate(5 6): the origin lands at (100-6, 50+5).
    EXPECT_NEAR(use->x, 94, 1e-4);
    EXPECT_NEAR(use->y, 55, 1e-4);
    EXPECT_NEAR(use->rotation, 90, 1e-4);
    EXPECT_FLOAT_EQ(use->alpha, 0.5f);

    const auto* word = childNamed(*s, "word_txt");
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->kind, ChildDecl::Kind::Text);
    EXPECT_EQ(word->text.text, "成语 Idiom");
    EXPECT_FLOAT_EQ(word->x, 0);  // centred box of 400 at x 200
    EXPECT_FLOAT_EQ(word->y, 100);  // baseline 140 - font size 40
    EXPECT_FLOAT_EQ(word->text.width, 400);
    EXPECT_FLOAT_EQ(word->text.height, 56);
    // The six-digit fill gets an opaque alpha byte in front.
    EXPECT_EQ(word->text.format.color, 0xff7a59u);
    EXPECT_TRUE(word->text.format.bold);
    EXPECT_EQ(word->text.format.align, rt::TextField::Align::Center);
    EXPECT_TRUE(word->text.wrap);

    const auto* name = childNamed(*s, "name_txt");
    ASSERT_NE(name, nullptr);
    // This size comes from the style attribute, while word_txt gives its own as a font-size
    // attribute.
    EXPECT_FLOAT_EQ(name->text.format.size, 20);
    EXPECT_TRUE(name->text.input);
    EXPECT_TRUE(name->text.password);
    EXPECT_EQ(name->text.maxChars, 8);
    EXPECT_NE(name->key, word->key);

    const auto* back = childNamed(*s, "back_btn");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->kind, ChildDecl::Kind::Nested);
    EXPECT_FLOAT_EQ(back->x, 900);
    // A mirror can be held as scale(-1 1), or as a half turn with scale(1 -1). The product is -1
    // either way, so the test does not depend on which axis carries the sign.
    EXPECT_FLOAT_EQ(back->scaleY * back->scaleX, -1);  // mirrored
    EXPECT_FALSE(back->visible);
    ASSERT_TRUE(back->mask.has_value());
    EXPECT_FLOAT_EQ(back->mask->width, 64);
    ASSERT_NE(back->nested, nullptr);
    // The named group has a timeline of its own, so its frame groups count towards it and become
    // its children, not the scene's.
    EXPECT_EQ(back->nested->frames, 2);
    EXPECT_EQ(back->nested->children.size(), 2u);
}

TEST(ArtLoader, MotionKeysAndChildRanges) {
    auto r = ArtLoader::parse(module(R"svg(
<g kv:symbol="spin">
  <use href="#dot" kv:frame="1-12" kv:tween="r:0>330 a:1>0.5 s:1>1.2"/>
  <use kv:symbol="dot" kv:name="d" kv:frame="4"/>
</g>)svg"),
                              "fx.svg");
    ASSERT_TRUE(r.ok);
    const auto* s = symbolNamed(r, "spin");
    ASSERT_NE(s, nullptr);
    // The longest child range, 1-12, sets the length, as no frame group does it here.
    EXPECT_EQ(s->frames, 12);
    ASSERT_EQ(s->children.size(), 2u);
    const auto& c = s->children[0];
    EXPECT_EQ(c.firstFrame, 1);
    EXPECT_EQ(c.lastFrame, 12);
    // One key for each part of kv:tween, in the order written.
    ASSERT_EQ(c.motion.size(), 3u);
    EXPECT_EQ(c.motion[0].prop, rt::MotionKey::Rotation);
    EXPECT_FLOAT_EQ(c.motion[0].to, 330);
    EXPECT_EQ(c.motion[1].prop, rt::MotionKey::Alpha);
    EXPECT_FLOAT_EQ(c.motion[1].to, 0.5f);
    EXPECT_EQ(c.motion[2].prop, rt::MotionKey::Scale);
    // A use may name its symbol with kv:symbol instead of href. Its single frame "4" gives a range
    // that starts and ends at 4.
    EXPECT_EQ(s->children[1].symbol, "dot");
    EXPECT_EQ(s->children[1].firstFrame, 4);
    EXPECT_EQ(s->children[1].lastFrame, 4);
}

TEST(ArtLoader, BoundsFollowCurvesArcsTransformsAndStroke) {
    // In the second path the first curve has control points at y 0 but only reaches y 2.5, and the
    // last curves go down to y 25. That makes a box from 2.5 to 25, about 3 and 23 here; a box
    // around the control points would start at 0 and fail. The stroked rect grows by half its
    // stroke width on each side: 10 to 30 becomes 8 to 32, so 24 wide.
    struct Case {
        const char* art;
        float x, y, w, h;
    } cases[] = {
        // a half circle arc of radius 50 bulging upwards from (0,50) to (100,50)
        {"<path d=\"M0 50 A50 50 0 0 1 100 50 Z\"/>", 0, 0, 100, 50},
        {"<path d=\"m10 10 c0 -10 20 -10 20 0 s20 10 20 0 h5 v5 q0 10 -10 10 t-10 0z\"/>", 10, 3, 45, 23},
        {"<g transform=\"translate(10 20) scale(2)\"><rect width=\"10\" height=\"5\"/></g>", 10, 20, 20, 10},
        {"<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" stroke=\"#3b2a1a\" stroke-width=\"4\"/>", 8, 8, 24, 24},
        {"<polygon points=\"0,0 30,0 15,-20\"/>", 0, -20, 30, 20},
        {"<ellipse cx=\"0\" cy=\"0\" rx=\"40\" ry=\"10\" transform=\"rotate(90)\"/>", -10, -40, 20, 80},
    };
    for (const auto& c : cases) {
        auto r = ArtLoader::parse(module(std::string("<g kv:symbol=\"a\">") + c.art + "</g>"), "b.svg");
        ASSERT_TRUE(r.ok);
        const auto* s = symbolNamed(r, "a");
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->children.size(), 1u) << c.art;
        const auto& b = s->children[0].leaf->bounds;
        // The tolerances leave room for rounding and for curves that are measured approximately.
        EXPECT_NEAR(b.x, c.x, 1) << c.art;
        EXPECT_NEAR(b.y, c.y, 1) << c.art;
        EXPECT_NEAR(b.width, c.w, 1.5) << c.art;
        EXPECT_NEAR(b.height, c.h, 1.5) << c.art;
    }
}

TEST(ArtLoader, ModuleIsTheFileStem) {
    EXPECT_EQ(ArtLoader::moduleOf("/x/assets/art/bopkin.svg"), "bopkin");
    EXPECT_EQ(ArtLoader::moduleOf("shell.svg"), "shell");
}

TEST(ArtLoader, ArtNestedTooDeeplyIsRefusedWithItsLineInsteadOfOverflowingTheStack) {
    // Each opening tag has its own line, so depth and line number grow together; the closing tags
    // share one line.
    auto nested = [](int levels) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += "<g>\n";
            close += "</g>";
        }
        return module("<g kv:symbol=\"deep\">\n" + open + "<rect width=\"5\" height=\"5\"/>" + close + "</g>");
    };
    // Refusal covers the whole file, as with broken XML: the outer symbol is not kept with its
    // deep part cut off.
    auto r = ArtLoader::parse(nested(5000), "deep.svg");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.symbols.empty());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("nested too deeply"), std::string::npos) << r.messages[0];
    // Only the file name and the colon are checked, so the exact depth limit can move between 200
    // and 5000 without breaking this test.
    EXPECT_EQ(r.messages[0].rfind("deep.svg:", 0), 0u) << r.messages[0];

    auto fine = ArtLoader::parse(nested(200), "fine.svg");  // deep, but within what drawings use
    EXPECT_TRUE(fine.ok);
    EXPECT_NE(symbolNamed(fine, "deep"), nullptr);
}

TEST(ArtLoader, InstancesNamedByKvSymbolAreNotReportedButNestedSymbolGroupsAre) {
    auto r = ArtLoader::parse(module("<g kv:symbol=\"b\"><rect width=\"5\" height=\"5\"/></g>\n"
                                     "<g kv:symbol=\"a\">\n<use kv:symbol=\"b\" kv:name=\"b_mc\"/>\n</g>"),
                              "use.svg");
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.messages.empty()) << r.messages[0];
    // On a use, kv:symbol names what to place; on a group it defines a symbol, which is only
    // accepted directly under the svg element.
    auto nested = ArtLoader::parse(module("<g kv:symbol=\"a\">\n<g kv:symbol=\"inner\"><rect width=\"5\" height=\"5\"/></g>\n</g>"),
                                   "nested.svg");
    ASSERT_EQ(nested.messages.size(), 1u);
    EXPECT_NE(nested.messages[0].find("not a direct child"), std::string::npos);
}
