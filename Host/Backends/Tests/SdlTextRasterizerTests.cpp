// The SDL2_ttf text rasteriser: its line breaking, placement in a box, cut, colours, fonts named
// by scene files, and the limit on a picture's size that a damaged font would pass.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "Host/Backends/Headless/HeadlessBackend.h"
#include "Host/Backends/Sdl/SdlBackend.h"
#include "Host/Backends/SdlCommon/SdlTextRasterizer.h"
#include "Host/Graphics/TextRenderer.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/TempFolder.h"

namespace {

using Host::Image;
using Host::TextAlignment;
using Host::TextStyle;
using Host::TextVerticalAlignment;
using Host::Vector2Int;
using Host::Backends::SdlTextRasterizer;
using ::testing::HasSubstr;

// The smallest rectangle around the pixels with any alpha: {x, y, width, height}; all 0 for none.
Host::RectInt InkBox(const Image& image) {
    // The corners start crossed, the low one at the image's size and the high one at -1, so the
    // first inked pixel sets all four.
    int x0 = image.size.x, y0 = image.size.y, x1 = -1, y1 = -1;
    for (int y = 0; y < image.size.y; ++y) {
        for (int x = 0; x < image.size.x; ++x) {
            if (image.At(x, y).a == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    // x1 still at -1 means that no pixel had any alpha.
    if (x1 < 0) return {};
    // Both corners are inclusive, hence the + 1: ink in columns 3 to 7 is 5 wide.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Reads a number of up to 4 bytes, the most significant first: the bytes 1 and 2 give 1 * 256 + 2
// = 258. The caller must keep at + width within the string.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    // The cast matters where char is signed: a byte from 0x80 up would otherwise turn negative and
    // set all the higher bits of the value.
    for (int i = 0; i < width; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The default font with its em made 16 units (from 2048): it opens as a font, but every glyph and
// line comes out 128 times too large, as a damaged font's metrics do.
std::string DamagedFont() {
    std::ifstream file(SdlTextRasterizer::DefaultFontFile(), std::ios::binary);
    std::ostringstream read;
    read << file.rdbuf();
    std::string bytes = std::move(read).str();
    // A font collection starts with the tag "ttcf" and has the offset of its first font at byte
    // 12. A single font file starts with the font itself, at 0.
    const std::size_t face = bytes.compare(0, 4, "ttcf") == 0 ? BigEndian(bytes, 12, 4) : 0;
    // The font's header is 12 bytes with the number of tables at byte 4. The table records follow
    // it, 16 bytes each.
    const std::uint32_t tables = BigEndian(bytes, face + 4, 2);
    for (std::uint32_t t = 0; t < tables; ++t) {
        const std::size_t record = face + 12 + 16 * t;
        if (bytes.compare(record, 4, "head") != 0) continue;
        // Bytes 8 to 11 of a record hold the table's offset. It counts from the start of the file
        // even in a collection, so face is not added again. The units per em are the two bytes at
        // 18 in the head table.
        const std::size_t unitsPerEm = BigEndian(bytes, record + 8, 4) + 18;
        // The value 16 as two big-endian bytes. The checksums are left as they were.
        bytes[unitsPerEm] = 0;
        bytes[unitsPerEm + 1] = 16;
        return bytes;
    }
    // With no head table found the bytes go back unchanged. The failure is recorded here because
    // the tests that use them would then be drawing with a sound font.
    ADD_FAILURE() << "the default font has no head table";
    return bytes;
}

class SdlTextRasterizerTest : public ::testing::Test {
protected:
    // A wrap width of 0 means that lines break only at '\n'.
    TextStyle Style(int wrap = 0) const {
        TextStyle style;
        style.pixelSize = 20;
        style.wrapWidth = wrap;
        return style;
    }
    // The tests take their wrap widths from measured text and not from fixed numbers, so they hold
    // for whichever default font the machine has.
    int Width(const std::string& text) const { return text_.Measure(text, Style()).x; }
    // Counts lines by height, which works because a text's height is a whole number of line
    // heights; the test of MaxHeight checks this with 41 lines.
    int Lines(const std::string& text, int wrap) const {
        return text_.Measure(text, Style(wrap)).y / text_.LineHeight(Style());
    }

    // GoogleTest makes a new fixture for each test, so no test sees fonts opened or sizes set by
    // another.
    SdlTextRasterizer text_;
};

TEST_F(SdlTextRasterizerTest, TheDefaultFontCoversChinese) {
    // The path must be found first: the other tests of this fixture draw with this font unless
    // they name one.
    EXPECT_FALSE(SdlTextRasterizer::DefaultFontFile().empty());
    const Image picture = text_.Render("点击了链接", Style());
    ASSERT_FALSE(picture.Empty());
    // Five distinct glyphs of one em each, not five replacement boxes of some narrow size.
    EXPECT_GE(picture.size.x, 5 * 18);
    // Ink is narrower than the advances, as the outer glyphs have blank margins, so this bound is
    // 72 pixels where the picture's is 90.
    EXPECT_GT(InkBox(picture).width, 4 * 18);
}

TEST_F(SdlTextRasterizerTest, LinesBreakAtSpacesBetweenChineseCharactersAndInsideLongWords) {
    struct Case {
        const char* text;
        const char* fits;  // the wrap width is this text's width
        int lines;
    };
    // Two traces: "点击，了链接" at two characters a line gives 点 / 击， / 了链 / 接, since a line may not
    // start with the comma. "ab verylongwordhere" leaves "ab" alone on the first line, and the 16
    // letters then take four more lines of about five characters.
    const Case cases[] = {
        {"hello world", "", 1},                // no wrap width: one line
        {"a\nb\n", "", 3},                     // every '\n' starts a line, a last empty one too
        {"hello world", "hello wo", 2},        // the word that passes moves down whole
        {"hello   world", "hello wo", 2},      // blanks at the break are dropped
        {"点击了链接", "点击", 3},             // between any two Chinese characters
        {"点击，了链接", "点击", 4},           // the comma takes 击 along to the next line
        {"aaaaaaaaaaaaaaaaaaaa", "aaaaa", 4},  // a word wider than the line breaks anywhere
        {"ab verylongwordhere", "abcde", 5},   // moved down, then still too wide
        {"中文text混排", "中文te", 3},
    };
    for (const Case& c : cases) {
        // An empty fits has the closing zero as its first character and selects no wrapping.
        const int wrap = *c.fits ? Width(c.fits) : 0;
        EXPECT_EQ(Lines(c.text, wrap), c.lines) << c.text << " wrapped to " << wrap;
        if (wrap > 0) {
            // Measure and Render are held to the same width, so a line broken rightly in one and
            // not in the other would show.
            EXPECT_LE(text_.Measure(c.text, Style(wrap)).x, wrap) << c.text;
            const Image picture = text_.Render(c.text, Style(wrap));
            // The right edge of the ink may pass the wrap width by 2 pixels, because a glyph's ink
            // can reach a little beyond its advance.
            EXPECT_LE(InkBox(picture).x + InkBox(picture).width, wrap + 2) << c.text;
        }
    }
}

TEST_F(SdlTextRasterizerTest, TheTextSitsInItsBoxByItsAlignments) {
    struct Case {
        TextAlignment horizontal;
        TextVerticalAlignment vertical;
        bool left, right, top, bottom;  // which quarters of the box hold ink
    };
    // In a box of 400 x 200 the outer quarters end at x = 100 and 300 and at y = 50 and 150. Two
    // characters of 20 pixels are about 40 wide, so aligned left they stay well clear of the right
    // quarter, and centred they touch none of the four.
    const Case cases[] = {
        {TextAlignment::Left, TextVerticalAlignment::Top, true, false, true, false},
        {TextAlignment::Right, TextVerticalAlignment::Bottom, false, true, false, true},
        {TextAlignment::Center, TextVerticalAlignment::Middle, false, false, false, false},
    };
    const Vector2Int box{400, 200};
    for (const Case& c : cases) {
        TextStyle style = Style();
        style.alignment = c.horizontal;
        style.verticalAlignment = c.vertical;
        const Image picture = text_.Render("点击", style, box);
        // Given a box, the picture has the box's size and not the text's, so ink positions can be
        // read as positions in the box.
        ASSERT_EQ(picture.size, box);
        const Host::RectInt ink = InkBox(picture);
        // For a picture without ink InkBox is all 0, which would pass for ink at the left and the
        // top.
        ASSERT_GT(ink.width, 0);
        EXPECT_EQ(ink.x < box.x / 4, c.left);
        EXPECT_EQ(ink.x + ink.width > box.x * 3 / 4, c.right);
        EXPECT_EQ(ink.y < box.y / 4, c.top);
        EXPECT_EQ(ink.y + ink.height > box.y * 3 / 4, c.bottom);
        if (c.horizontal == TextAlignment::Center) {
            EXPECT_NEAR(ink.x + ink.width / 2, box.x / 2, 3);
            // The vertical tolerance is wider because it is the line that is centred, and the ink
            // does not fill a line evenly above and below.
            EXPECT_NEAR(ink.y + ink.height / 2, box.y / 2, text_.LineHeight(style) / 2);
        }
    }
}

TEST_F(SdlTextRasterizerTest, MaxHeightCutsTheLinesBelowIt) {
    std::string tall;
    // Forty lines that each end in '\n' leave an empty one after the last, which makes the 41
    // expected below.
    for (int i = 0; i < 40; ++i) tall += "line\n";
    const int line = text_.LineHeight(Style());
    // Two and a half lines, so that the cut falls inside the third: with a line of 24 pixels the
    // height is 60. The box {0, 0} leaves the size to the text.
    const Image cut = text_.Render(tall, Style(), {0, 0}, line * 5 / 2);
    EXPECT_EQ(cut.size.y, line * 5 / 2);
    EXPECT_EQ(text_.Render(tall, Style()).size.y, 41 * line);
    // A text shorter than the cap keeps its own height.
    EXPECT_EQ(text_.Render("one", Style(), {0, 0}, 1000).size.y, line);
}

TEST_F(SdlTextRasterizerTest, InkTakesTheColourAndTheRingItsOwn) {
    TextStyle style = Style();
    style.color = {1, 0, 0, 1};
    const Image red = text_.Render("Hi 你好", style);
    int inked = 0;
    for (const auto& p : red.pixels) {
        if (p.a == 0) continue;
        ++inked;
        // Alpha is set aside by comparing with 255 in its place: the soft edges of a glyph have
        // less alpha but must keep the pure colour, with no darkening towards black.
        EXPECT_EQ((Image::Pixel{p.r, p.g, p.b, 255}), (Image::Pixel{255, 0, 0, 255}));
    }
    // Without this a blank picture would pass, as the loop would have checked nothing.
    EXPECT_GT(inked, 50);

    style.color = {1, 1, 1, 1};
    style.outline = 1;
    style.outlineColor = {0, 0, 0, 1};
    const Image ringed = text_.Render("Hi 你好", style);
    // A ring of 1 pixel widens the picture by 1 on the left and 1 on the right.
    EXPECT_EQ(ringed.size.x, text_.Render("Hi 你好", Style()).size.x + 2);
    bool dark = false, light = false;
    for (const auto& p : ringed.pixels) {
        // Pixels with less alpha are skipped, and greys between 40 and 215 count as neither, since
        // the ring and the glyph blend where they meet.
        if (p.a < 200) continue;
        dark = dark || p.r < 40;
        light = light || p.r > 215;
    }
    EXPECT_TRUE(dark && light) << "white glyphs inside a black ring";
}

TEST_F(SdlTextRasterizerTest, SizesSharingAnOpenedFontDrawAsIfEachHadItsOwn) {
    const std::string text = "点击了 Link ab";
    auto style = [](int size, int outline) {
        TextStyle s;
        s.pixelSize = size;
        s.outline = outline;
        return s;
    };
    // The order is the point here: 20, then 33, then 20 with a ring, then 20 again. A size or an
    // outline left set on a shared font would change the last picture.
    const Image first = text_.Render(text, style(20, 0));
    const Vector2Int measured = text_.Measure(text, style(20, 0));
    const Image larger = text_.Render(text, style(33, 0));
    const Image ringed = text_.Render(text, style(20, 1));
    // Shows that the other size really took effect, without which the comparison below would prove
    // little.
    EXPECT_GT(larger.size.y, first.size.y);

    const Image again = text_.Render(text, style(20, 0));
    EXPECT_EQ(again.size, first.size);
    EXPECT_EQ(again.pixels, first.pixels) << "the size came back after another size was drawn";
    EXPECT_EQ(text_.Measure(text, style(20, 0)), measured);
    // The temporary rasteriser has opened nothing before, so its line height is the one to match.
    EXPECT_EQ(text_.LineHeight(style(33, 0)), SdlTextRasterizer().LineHeight(style(33, 0)));

    // A rasteriser that never saw the other sizes draws the same pixels.
    const SdlTextRasterizer fresh;
    // The tuples point at the pictures drawn earlier, so these are compared in place and not
    // copied.
    for (const auto& [size, outline, picture] :
         {std::tuple{33, 0, &larger}, std::tuple{20, 1, &ringed}}) {
        const Image alone = fresh.Render(text, style(size, outline));
        EXPECT_EQ(alone.size, picture->size) << size << " " << outline;
        EXPECT_EQ(alone.pixels, picture->pixels) << size << " " << outline;
    }
}

TEST_F(SdlTextRasterizerTest, EmptyAndMalformedTextsDrawSafely) {
    EXPECT_TRUE(text_.Render("", Style()).Empty());
    // Three empty lines have a height but no width, so there is no picture to make.
    EXPECT_TRUE(text_.Render("\n\n", Style()).Empty());
    // An empty text measures 0 high, not one line high.
    EXPECT_EQ(text_.Measure("", Style()), (Vector2Int{0, 0}));
    // Stray continuation bytes, a cut sequence at the end, an overlong form.
    const std::string malformed = "a\x80\xff b \xc0\xaf \xe4\xb8";
    // The last two bytes begin a three-byte character that never ends, so a decoder trusting the
    // first byte would read past the string. The letters a and b must still be drawn, within the
    // wrap width of 30.
    const Image picture = text_.Render(malformed, Style(30));
    EXPECT_FALSE(picture.Empty());
    EXPECT_LE(picture.size.x, 30);
}

TEST_F(SdlTextRasterizerTest, BytesThatAreNoFontAreRefusedNamingTheFile) {
    // Making a Font does not look into its bytes; CheckFont does, and the name given here is what
    // its error must carry.
    const Host::Font junk("Fonts/junk.ttf", "not a font at all");
    try {
        text_.CheckFont(junk);
        // FAIL leaves the test at once, unlike ADD_FAILURE, which lets a loop go on to its next
        // case.
        FAIL() << "junk accepted as a font";
    } catch (const Host::InvalidDataError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Fonts/junk.ttf"));
    }
}

TEST_F(SdlTextRasterizerTest, ADamagedFontsHugePicturesAreRefusedNamingTheFont) {
    const auto damaged = std::make_shared<const Host::Font>("Fonts/damaged.ttc", DamagedFont());
    // The check opens the font and finds nothing wrong, so the size has to be caught later, when a
    // text is drawn.
    ASSERT_NO_THROW(text_.CheckFont(*damaged)) << "the damage passes the font check";
    struct Case {
        int pixelSize;
        Vector2Int box;
        const char* refused;
    };
    // The two cases reach different limits. Without a box the whole picture is too large. With one
    // the picture is only 200 x 100, so the size of the line itself has to be checked before the
    // font library draws it.
    const Case cases[] = {
        // 66240 x 76832 pixels: some 20 GB.
        {512, {0, 0}, "A text picture of"},
        // The box is small, but the font library would make the line 12938 x 15007 pixels.
        {100, {200, 100}, "A line's picture of"},
    };
    for (const Case& c : cases) {
        TextStyle style;
        style.font = damaged;
        style.pixelSize = c.pixelSize;
        try {
            // The picture is kept so that a wrong success can report its size.
            const Image picture = text_.Render("AB", style, c.box);
            ADD_FAILURE() << "drawn at " << picture.size.x << " x " << picture.size.y;
        } catch (const Host::TextPictureTooLargeError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.refused));
            EXPECT_THAT(error.what(), HasSubstr("Fonts/damaged.ttc"));
            EXPECT_THAT(error.what(), HasSubstr("16384 pixels a side"));
        }
    }
    // So many glyphs of a damaged font that their advances added up pass the range of int.
    TextStyle huge;
    huge.font = damaged;
    huge.pixelSize = 512;
    // "AB" came to 66240 pixels at this size, some 33120 a glyph. At that width 60000 glyphs make
    // about 1.99 billion, close to int's largest value, 2147483647, and a wider glyph goes past
    // it.
    const std::string endless(60000, 'W');
    // A sum that wrapped round to a negative number would look smaller than the limit and let the
    // text through, so Measure itself must stay above it.
    EXPECT_GT(text_.Measure(endless, huge).x, Host::TextRasterizer::kMaxPictureSide);
    EXPECT_THROW(text_.Render(endless, huge), Host::TextPictureTooLargeError);

    TextStyle small;
    small.font = damaged;
    // At 2 pixels the glyphs come out as at 2 * 128 = 256 in the undamaged font: large, but below
    // 16384.
    small.pixelSize = 2;
    EXPECT_FALSE(text_.Render("A", small).Empty()) << "a picture within the limits is drawn";
}

// Scene files naming a font file in the asset folder.
class SceneFontTest : public ::testing::Test {
protected:
    SceneFontTest() {
        // Scene files name component types by strings, so the types must be registered before a
        // scene is loaded.
        Host::RegisterCameraType();
        Host::RegisterTextTypes();
        std::filesystem::create_directories(folder / "Scenes");
        std::filesystem::create_directories(folder / "Fonts");
        std::filesystem::copy_file(SdlTextRasterizer::DefaultFontFile(), folder / "Fonts/ui.ttc");
        Write("Fonts/junk.ttf", "not a font");
        // The list names the scene F; each test writes F.json itself before it loads the scene.
        Write("Scenes/scenes.json", R"({"scenes": ["F"]})");
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before anything reads it. An existing file is replaced.
        std::ofstream(folder / name) << text;
    }
    void WriteScene(const std::string& font) {
        // The font's name is pasted between the quotes as it stands, so it must hold no quote or
        // backslash.
        Write("Scenes/F.json", R"({"objects": [
            {"name": "Cam", "components": [{"type": "Host.Camera"}]},
            {"name": "Title", "components": [{"type": "Host.Text", "fields": {"text": "点击",
             "fontSize": 1, "font": ")" +
                                   font + R"("}}]}]})");
    }

    Host::Testing::TempFolder folder;
};

TEST_F(SceneFontTest, AFontFileOfTheAssetFolderDrawsTheText) {
    WriteScene("Fonts/ui.ttc");
    // The host is given the Scenes folder, while the font's path counts from the folder above it,
    // where Fonts lies beside Scenes.
    Host::Testing::HeadlessScene scene(folder / "Scenes", {200, 200});
    scene.host.LoadSceneNow("F");
    scene.Step();
    auto text = scene.host.FindFirstActive<Host::TextRenderer>();
    ASSERT_TRUE(text);
    ASSERT_TRUE(text->font);
    EXPECT_EQ(text->font->Name(), "Fonts/ui.ttc");
    // The count is of pictures made: one frame needs one.
    EXPECT_EQ(text->RenderCount(), 1u);
    const Host::RectF box = text->LastDrawnRect();
    // Centred on the object at the origin: one world unit is 20 pixels here.
    EXPECT_NEAR(box.x + box.width / 2, 100, 1);
    EXPECT_NEAR(box.y + box.height / 2, 100, 1);
    const Image shot = scene.Screenshot();
    int inked = 0;
    for (int y = 0; y < shot.size.y; ++y) {
        for (int x = 0; x < shot.size.x; ++x) {
            // The background is opaque black here, so any other pixel is ink, and all of it must
            // lie in the rectangle the renderer reports.
            if (shot.At(x, y) == Image::Pixel{0, 0, 0, 255}) continue;
            ++inked;
            EXPECT_TRUE(x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height)
                << x << "," << y;
        }
    }
    EXPECT_GT(inked, 40);
}

TEST_F(SceneFontTest, AMissingUnreadableOrOutsideFontFailsTheLoadNamingTheField) {
    // In order: no such file, a file that is no font, a path that leaves the asset folder, an
    // absolute path, and an empty name. The load must refuse all five with the same kind of error.
    const std::string cases[] = {"Fonts/none.ttf", "Fonts/junk.ttf", "../outside.ttf",
                                 "/etc/passwd", ""};
    for (const std::string& font : cases) {
        WriteScene(font);
        Host::Testing::HeadlessScene scene(folder / "Scenes", {200, 200});
        try {
            scene.host.LoadSceneNow("F");
            ADD_FAILURE() << "loaded with font '" << font << "'";
        } catch (const Host::InvalidDataError& error) {
            // The four parts lead from the file through the object and the component to the field,
            // so that whoever edits the scene can find the entry.
            EXPECT_THAT(error.what(), HasSubstr("F.json")) << font;
            EXPECT_THAT(error.what(), HasSubstr("object 'Title'")) << font;
            EXPECT_THAT(error.what(), HasSubstr("component 'Host.Text'")) << font;
            EXPECT_THAT(error.what(), HasSubstr("field 'font'")) << font;
        }
        // A failed load must leave no text object active behind it.
        EXPECT_FALSE(scene.host.FindFirstActive<Host::TextRenderer>());
    }
}

TEST_F(SceneFontTest, ATextTooLargeInADamagedFontIsNotDrawnAndTheErrorNamesItsFontAndObject) {
    { std::ofstream(folder / "Fonts/damaged.ttc", std::ios::binary) << DamagedFont(); }
    Write("Scenes/F.json", R"({"objects": [
        {"name": "Cam", "components": [{"type": "Host.Camera"}]},
        {"name": "Title", "components": [{"type": "Host.Text", "fields": {"text": "AB",
         "fontSize": 25, "font": "Fonts/damaged.ttc"}}]},
        {"name": "Score", "components": [{"type": "Host.Text", "fields": {"text": "12"}}]}]})");
    // The capture starts before the scene exists, so messages from loading are counted as well.
    Host::Testing::LogCapture log;
    Host::Testing::HeadlessScene scene(folder / "Scenes", {200, 200});
    scene.host.LoadSceneNow("F");
    // Three frames, so a renderer that tried again at each one would log three errors.
    scene.Step(3);
    ASSERT_EQ(log.Count(Host::LogType::Error), 1u) << "reported once, not at every frame";
    const std::string error = log.Texts().back();
    EXPECT_THAT(error, HasSubstr("object 'Title', component 'Host.Text'"));
    EXPECT_THAT(error, HasSubstr("Fonts/damaged.ttc"));
    EXPECT_THAT(error, HasSubstr("the text is not drawn"));
    Host::Ref<Host::TextRenderer> title, score;
    for (const auto& o : scene.host.Objects()) {
        if (o->Name() == "Title") title = o->GetComponent<Host::TextRenderer>();
        if (o->Name() == "Score") score = o->GetComponent<Host::TextRenderer>();
    }
    ASSERT_TRUE(title && score);
    EXPECT_EQ(title->LastDrawnRect(), Host::RectF{}) << "nothing drawn for it";
    EXPECT_GT(score->LastDrawnRect().width, 0) << "the other text is drawn";
    // The failed attempt counts as the one rendering, and the two frames after it do not repeat
    // it.
    EXPECT_EQ(title->RenderCount(), 1u);
}

TEST_F(SceneFontTest, AnUnknownAlignmentFailsTheLoadNamingTheFieldAndTheKnownNames) {
    // "Middle" is a name of the vertical alignment and not of the horizontal one, so the error has
    // to list the names this field knows.
    Write("Scenes/F.json", R"({"objects": [{"name": "Title", "components": [{"type": "Host.Text",
        "fields": {"text": "x", "alignment": "Middle"}}]}]})");
    Host::Testing::HeadlessScene scene(folder / "Scenes", {200, 200});
    try {
        scene.host.LoadSceneNow("F");
        FAIL() << "loaded";
    } catch (const Host::InvalidDataError& error) {
        EXPECT_THAT(error.what(),
                    HasSubstr("object 'Title', component 'Host.Text', field 'alignment'"));
        EXPECT_THAT(error.what(),
                    HasSubstr(R"(expected one of "Left", "Center", "Right", got "Middle")"));
    }
}

TEST(BackendTextTest, EachBackendInstallsItsRasteriserWhileItLivesAndPutsThePreviousOneBack) {
    // Holds only if no earlier test in the process left a rasteriser installed.
    EXPECT_FALSE(Host::HasTextRasterizer());
    {
        Host::Backends::HeadlessBackend headless({64, 32});
        ASSERT_TRUE(Host::HasTextRasterizer());
        const Host::TextRasterizer* outer = &Host::CurrentTextRasterizer();
        // The windowed part runs only where the environment names a video driver for SDL.
        // Elsewhere the test still covers the headless backend.
        if (std::getenv("SDL_VIDEODRIVER")) {
            Host::Backends::SdlBackend window({64, 32});
            const Host::TextRasterizer& text = Host::CurrentTextRasterizer();
            EXPECT_NE(&text, outer);
            // The window's renderer draws what its rasteriser made.
            TextStyle style;
            style.pixelSize = 20;
            const Host::TextureCache picture(text.Render("点", style));
            window.BeginFrame();
            window.Renderer().DrawTexture(*picture.Get(window.Renderer()), {0, 0, 20, 20});
            // The screenshot comes before Present because SDL does not promise what the back
            // buffer holds afterwards.
            const Image shot = window.Screenshot();
            window.Present();
            int inked = 0;
            for (const auto& p : shot.pixels) inked += p.r > 128 ? 1 : 0;
            EXPECT_GT(inked, 20);
        }
        // The window's backend has gone with its block, so the headless one's rasteriser must be
        // current again, the same object as before.
        EXPECT_EQ(&Host::CurrentTextRasterizer(), outer);
    }
    EXPECT_FALSE(Host::HasTextRasterizer());
    // With none installed the call throws, which is why code that can do without text asks
    // HasTextRasterizer first.
    EXPECT_THROW(Host::CurrentTextRasterizer(), Host::InvalidOperationError);
}

}  // namespace
