// Rich text: its markup parsed into runs, drawn with links in their colour, and the link under a
// screen point found (none between links).

#include <gtest/gtest.h>

#include <functional>

#include "Host/Testing/HeadlessScene.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/RichText.h"

namespace {

using Host::Color;
using Host::Ui::ParseRichText;
using Host::Ui::RichRun;

const Color kWhite{1, 1, 1, 1};
const Color kBlue{0, 0, 1, 1};

// A rich text of `size` on a canvas of the program's scene.
Host::Ref<Host::Ui::RichText> AddRichText(Host::Testing::HeadlessScene& program,
                                          Host::Vector2 size) {
    // The canvas gets no scaler, and the tests reckon one unit as one pixel: a 900 x 600 text
    // centred on 1080 x 1920 spans x 90..990 and y 660..1260.
    auto root = program.host.CreateObject("Canvas");
    root->AddComponent<Host::Ui::Canvas>();
    auto object = program.host.CreateObject("Text");
    object->SetParent(root);
    object->AddComponent<Host::Ui::RectTransform>()->sizeDelta = size;
    return object->AddComponent<Host::Ui::RichText>();
}

// A run holds its text, colour, boldness and link id (empty outside links). Nested styles add up,
// as in the red and bold "both", and a colour tag inside a link wins over the link colour.
// Neighbouring text of one style must come as a single run, unknown tags included. An eight-digit
// colour ends in its alpha: 80 in hex is 128, so 128 / 255.
TEST(RichTextParseTest, SplitsTheMarkupIntoStyledRuns) {
    const Color red{1, 0, 0, 1};
    const struct {
        const char* markup;
        std::vector<RichRun> runs;
    } cases[] = {
        {"plain", {{"plain", kWhite, false, ""}}},
        {R"(读<a href="id_01">《协议》</a>和)",
         {{"读", kWhite, false, ""},
          {"《协议》", kBlue, false, "id_01"},
          {"和", kWhite, false, ""}}},
        {"<b>bold</b> <color=#FF0000>red <b>both</b></color>",
         {{"bold", kWhite, true, ""},
          {" ", kWhite, false, ""},
          {"red ", red, false, ""},
          {"both", red, true, ""}}},
        {R"(<a href="x"><color=#FF000080>tinted</color></a>)",
         {{"tinted", {1, 0, 0, 128.0f / 255}, false, "x"}}},
        // What is not markup stays text: unknown tags, a stray closing tag, a bad colour, "<".
        {"a <i>b</i> </b> <color=red>c 1 < 2",
         {{"a <i>b</i> </b> <color=red>c 1 < 2", kWhite, false, ""}}},
        {"<b>never closed", {{"never closed", kWhite, true, ""}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseRichText(c.markup, kWhite, kBlue), c.runs) << c.markup;
    }
}

TEST(RichTextTest, DrawsLinksInTheirColourAndFindsTheLinkUnderAPoint) {
    Host::Testing::HeadlessScene program(HOST_TEST_SCENES_DIR, {1080, 1920});
    auto rich = AddRichText(program, {900, 600});
    rich->fontSize = 40;
    rich->linkColor = {0.2f, 0.5f, 1, 1};
    rich->text =
        "欢迎使用本游戏，在使用本游戏前，请您充分阅读并理解\r\n"
        R"(<a href="id_01">《用户协议》</a>和<a href="id_02">《隐私政策》</a>各条;)";
    program.Step();

    // One rectangle per link means that neither is broken across lines; a link that wraps has one
    // for each piece.
    const auto first = rich->LinkRects("id_01");
    const auto second = rich->LinkRects("id_02");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // The box is centred, so its top is at 960 - 300 = 660; a link on the first line would start
    // about there.
    EXPECT_GT(first[0].y, 1920 / 2 - 300) << "the links stand on the second line";
    EXPECT_LT(first[0].x + first[0].width, second[0].x);
    const auto centre = [](const Host::RectF& r) {
        return Host::Vector2{r.x + r.width / 2, r.y + r.height / 2};
    };
    const auto one = rich->LinkAt(centre(first[0]));
    // An ASSERT, because the next lines read through the result, which is empty where no link
    // lies.
    ASSERT_TRUE(one);
    EXPECT_EQ(one->id, "id_01");
    EXPECT_EQ(one->text, "《用户协议》");
    EXPECT_EQ(rich->LinkAt(centre(second[0]))->id, "id_02");
    // Between the two links ("和") and on the first line: no link.
    const float between = (first[0].x + first[0].width + second[0].x) / 2;
    EXPECT_FALSE(rich->LinkAt({between, centre(first[0]).y}));
    EXPECT_FALSE(rich->LinkAt({centre(first[0]).x, first[0].y - 30}));

    // The link's glyphs are blue, the text around them white.
    const Host::Image shot = program.Screenshot();
    // At full coverage a link pixel is about (51, 128, 255): it passes the blue test and fails the
    // white one on red. Blended pixels at the glyph edges may count as neither, so the blue count
    // is a lower bound, while a single white pixel would show text drawn in the wrong colour.
    int blue = 0;
    int white = 0;
    for (int y = static_cast<int>(first[0].y); y < static_cast<int>(first[0].y + first[0].height);
         ++y) {
        for (int x = static_cast<int>(first[0].x);
             x < static_cast<int>(first[0].x + first[0].width); ++x) {
            const auto p = shot.At(x, y);
            if (p.b > 200 && p.r < 120) ++blue;
            if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
        }
    }
    EXPECT_GT(blue, 200);
    EXPECT_EQ(white, 0);
}

// Takes a point inside each of two links, then changes the text in several ways and asks at the
// same points again. An answer kept from the earlier text would show up as a link that is gone or
// as an old id.
TEST(RichTextTest, ANewTextTakesTheOldLinksAway) {
    Host::Testing::HeadlessScene program(HOST_TEST_SCENES_DIR, {1080, 1920});
    auto rich = AddRichText(program, {900, 600});
    const std::string twoLinks =
        R"(<a href="id_01">《用户协议》</a>和<a href="id_02">《隐私政策》</a>)";
    const auto centre = [](const Host::RectF& r) {
        return Host::Vector2{r.x + r.width / 2, r.y + r.height / 2};
    };
    rich->text = twoLinks;
    program.Step();
    // The sizes are asserted first because element 0 of both lists is read next.
    ASSERT_EQ(rich->LinkRects("id_01").size(), 1u);
    ASSERT_EQ(rich->LinkRects("id_02").size(), 1u);
    const auto first = centre(rich->LinkRects("id_01")[0]);
    const auto second = centre(rich->LinkRects("id_02")[0]);
    ASSERT_EQ(rich->LinkAt(first)->id, "id_01");

    // Written through SetText or straight into the field, asked at once or after a frame.
    using Change = std::function<void(const std::string&)>;
    // The rows without a frame ask straight after the change, so the answer has to come from the
    // new text and not from what the last Step laid out.
    const struct {
        const char* what;
        Change change;
        bool frame;
    } ways[] = {
        {"SetText, asked at once", [&](const std::string& t) { rich->SetText(t); }, false},
        {"SetText, after a frame", [&](const std::string& t) { rich->SetText(t); }, true},
        {"the field, asked at once", [&](const std::string& t) { rich->text = t; }, false},
        {"the field, after a frame", [&](const std::string& t) { rich->text = t; }, true},
    };
    // All rounds share one text object, so a round begins by writing both links again over the
    // id_03 text left by the one before.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        way.change(twoLinks);
        if (way.frame) program.Step();
        // Shows that the link is there before it is taken away; otherwise the checks for no link
        // could pass on a text that never had one.
        ASSERT_TRUE(rich->LinkAt(second));
        EXPECT_EQ(rich->LinkAt(second)->id, "id_02");

        way.change("");
        if (way.frame) program.Step();
        EXPECT_FALSE(rich->LinkAt(first));
        EXPECT_FALSE(rich->LinkAt(second));
        EXPECT_TRUE(rich->LinkRects("id_01").empty());

        // Other links: the first place now holds the new one, the second place none.
        way.change(twoLinks);
        if (way.frame) program.Step();
        EXPECT_EQ(rich->LinkAt(second)->id, "id_02");
        // The label is the same as id_01's, so it covers the same place and the id alone tells the
        // new link from the old. The text now ends before the second point.
        way.change(R"(<a href="id_03">《用户协议》</a>)");
        if (way.frame) program.Step();
        ASSERT_TRUE(rich->LinkAt(first));
        EXPECT_EQ(rich->LinkAt(first)->id, "id_03");
        EXPECT_FALSE(rich->LinkAt(second));
        EXPECT_TRUE(rich->LinkRects("id_02").empty());
    }
}

}  // namespace

namespace {

// At 40 pixels a character, three take 120 of the 140 and the full stop would make 160. Breaking
// just before the stop would leave it alone at the start of a line, so the break moves back by
// one: "一二" and "三。", about 80 wide each.
TEST(RichTextTest, ALineNeverStartsWithClosingPunctuation) {
    Host::Testing::HeadlessScene program(HOST_TEST_SCENES_DIR, {400, 400});
    // Three and a half characters wide: "一二三" fits, "一二三。" does not.
    auto rich = AddRichText(program, {140, 200});
    rich->fontSize = 40;
    rich->text = R"(<a href="x">一二三。</a>)";
    program.Step();
    const auto pieces = rich->LinkRects("x");
    ASSERT_EQ(pieces.size(), 2u);
    // A lone full stop would be about 40 wide, and an unshortened first line about 120; the two
    // bounds rule these out.
    EXPECT_GT(pieces[1].width, 60) << "the full stop went down with the character before it";
    EXPECT_LT(pieces[0].width, 100);
}

}  // namespace
