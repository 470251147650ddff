/*
 * Checks the path of a label from its string to drawn glyphs: markup and UTF-8 decoding, line
 * breaking, alignment, fitting and the final draw list. Label() supplies a laid-out text widget,
 * and the tests then change its public fields and read back glyphs, line counts or vertices.
 * Changes to the text's own fields show up on the next read, while the tests that resize the
 * widget or the screen run Layout() or BuildDrawList() first.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

class TextTest : public UiFixture {
 protected:
  // Lays out before returning, since wrapping and alignment depend on the widget's rect. Each call
  // adds another label under the root, and earlier ones stay unless destroyed, which matters to
  // tests that count draw commands or glyphs.
  Text& Label(std::string text, glm::vec2 size = {600, 200}) {
    Text& t = CreateText(root(), "Label", std::move(text), 24.0f, Alignment::TopLeft, {0.5f, 0.5f, 0.5f, 1.0f});
    t.GetComponent<Widget>()->Place(Alignment::TopLeft, {0, 0}, size);
    ui().Layout();
    return t;
  }
  // Narrows each codepoint to one char, so it suits ASCII text only. Spaces and line breaks have
  // no placed glyph and do not appear in the result.
  static std::string Codepoints(const std::vector<Text::PlacedGlyph>& glyphs) {
    std::string s;
    for (auto& g : glyphs) s.push_back(static_cast<char>(g.codepoint));
    return s;
  }
};

TEST_F(TextTest, FontLoads) { EXPECT_TRUE(Font::Regular().isLoaded()); }

TEST_F(TextTest, ColourMarkupIsParsedAndNotShown) {
  struct Case {
    const char* text;
    const char* plain;
  };
  const Case cases[] = {
      {"Cost Price <color=#FF7600>$28.80</color>", "Cost Price $28.80"},
      {"<color=#00FF0080>half</color> <b>bold</b>", "half bold"},
      {"a<color=#ff7600>b<color=#0000FF>c</color>d</color>e", "abcde"},
      {"unclosed <color=#112233>tail", "unclosed tail"},
      // Not markup: shown as written.
      {"<color=#GG0000>x", "<color=#GG0000>x"},
      {"<size=40>big", "<size=40>big"},
      {"1 < 2 > 0", "1 < 2 > 0"},
      {"a <color=red>b", "a <color=red>b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Text& t = Label(c.text);
    EXPECT_EQ(t.plainText(), c.plain);
    // With markup off, the same string must come back untouched, tags included, without setting
    // the text again.
    t.richText = false;
    EXPECT_EQ(t.plainText(), c.text);
  }
}

// Colours nest like a stack: "c" is blue inside the orange span, and closing its tag restores
// orange for "d". The optional last two hex digits are alpha, so 80 gives 128 / 255.
TEST_F(TextTest, MarkupColoursTheGlyphsBetweenItsTags) {
  Text& t = Label("a<color=#FF7600>b<color=#0000FF80>c</color>d</color>e");
  const auto& glyphs = t.glyphs();
  ASSERT_EQ(Codepoints(glyphs), "abcde");
  const glm::vec4 orange{1.0f, 0x76 / 255.0f, 0.0f, 1.0f};
  EXPECT_FALSE(glyphs[0].hasColor);
  EXPECT_TRUE(glyphs[1].hasColor);
  EXPECT_EQ(glyphs[1].color, orange);
  EXPECT_EQ(glyphs[2].color, glm::vec4(0.0f, 0.0f, 1.0f, 128 / 255.0f));
  EXPECT_EQ(glyphs[3].color, orange);  // the outer colour comes back
  EXPECT_FALSE(glyphs[4].hasColor);

  // Drawn: coloured glyphs keep their colour, the rest take the label's.
  const DrawList& list = ui().BuildDrawList();
  std::vector<glm::vec4> colours;
  // Each glyph is drawn as two triangles, six vertices, so a step of six takes one colour per
  // glyph.
  for (auto& cmd : list.commands)
    for (size_t i = 0; i < cmd.vertices.size(); i += 6) colours.push_back(cmd.vertices[i].color);
  ASSERT_EQ(colours.size(), 5u);
  EXPECT_EQ(colours[0], glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(colours[1], orange);
  EXPECT_EQ(colours[4], glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(TextTest, WrapsAtSpacesAndBreaksLongWords) {
  Text& probe = Label("aaaa bbbb");
  // Measuring two words keeps the test independent of the font's metrics. One extra pixel absorbs
  // rounding but leaves no room for a third word.
  float twoWords = probe.PreferredSize().x;
  Scene& s = world.scene();
  s.Destroy(probe.object());
  world.Step();

  Text& t = Label("aaaa bbbb cccc", {twoWords + 1.0f, 400});
  EXPECT_EQ(t.lineCount(), 2);
  EXPECT_EQ(Codepoints(t.glyphs()), "aaaabbbbcccc");
  // Index 8 is the first "c", because the two spaces before it produce no glyphs.
  EXPECT_GT(t.glyphs()[8].pen.y, t.glyphs()[0].pen.y);  // "cccc" starts the second line
  EXPECT_EQ(t.glyphs()[8].pen.x, 0.0f);

  t.text = "aaaa\nbbbb";
  EXPECT_EQ(t.lineCount(), 2);
  t.wrap = false;
  t.text = "aaaa bbbb cccc";
  EXPECT_EQ(t.lineCount(), 1);

  t.wrap = true;
  t.text = "abcdefghijklmnopqrstuvwxyz";
  t.GetComponent<Widget>()->sizeDelta = {60, 400};
  // The new width reaches the text through the widget's rect, so a layout pass is needed before
  // the lines are counted.
  ui().Layout();
  EXPECT_GT(t.lineCount(), 2);
  EXPECT_EQ(Codepoints(t.glyphs()), "abcdefghijklmnopqrstuvwxyz");  // nothing lost
  for (auto& g : t.glyphs()) EXPECT_LT(g.pen.x, 60.0f);
}

TEST_F(TextTest, AlignmentPlacesTheLineInTheRect) {
  Text& t = Label("Hi", {400, 100});
  // The horizontal cases share out the spare width, 400 - width: none of it goes before the line
  // for Left, half for Center, all for Right.
  float width = t.PreferredSize().x;
  struct Case {
    Alignment alignment;
    float x;
  };
  const Case cases[] = {{Alignment::Left, 0}, {Alignment::Center, (400 - width) / 2}, {Alignment::Right, 400 - width}};
  for (const Case& c : cases) {
    t.alignment = c.alignment;
    EXPECT_NEAR(t.glyphs().front().pen.x, c.x, 0.01f);
  }
  t.alignment = Alignment::Top;
  float top = t.glyphs().front().pen.y;
  t.alignment = Alignment::Bottom;
  float bottom = t.glyphs().front().pen.y;
  // Moving from top to bottom shifts the line by the whole spare height, whatever the baseline
  // offset, which cancels out in the difference.
  EXPECT_NEAR(bottom - top, 100 - t.PreferredSize().y, 0.01f);
}

TEST_F(TextTest, ShrinkFitsTheRectAndTruncateDropsLines) {
  Text& t = Label("one two three four five six seven eight nine ten", {200, 60});
  t.fontSize = 40;
  t.overflow = TextOverflow::Shrink;
  EXPECT_LT(t.usedFontSize(), 40.0f);
  EXPECT_GE(t.usedFontSize(), t.minFontSize);
  for (auto& g : t.glyphs()) EXPECT_LE(g.pen.y, 60.0f);

  t.overflow = TextOverflow::Truncate;
  EXPECT_EQ(t.usedFontSize(), 40.0f);
  // The cast drops the fraction, so a line that fits only in part is not counted: a line height of
  // 48 would give 60 / 48 = 1.25, hence 1.
  int fits = static_cast<int>(60 / Font::Regular().LineHeight(40));
  EXPECT_EQ(t.lineCount(), fits);
}

TEST_F(TextTest, BrokenUtf8ShowsAReplacementAndKeepsGoing) {
  // The literal is split because "\xffb" would be read as one hex escape, b being a hex digit.
  // 0xff can never occur in UTF-8, and 0xc3 starts a two-byte sequence that the string cuts short.
  Text& t = Label(std::string("a\xff") + "b\xc3");
  const auto& glyphs = t.glyphs();
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_EQ(glyphs[1].codepoint, 0xfffdu);
  // A bad byte costs one replacement glyph and must not swallow the valid character after it.
  EXPECT_EQ(glyphs[2].codepoint, static_cast<uint32_t>('b'));
  EXPECT_EQ(glyphs[3].codepoint, 0xfffdu);
  Label("caf\xc3\xa9");  // é
  EXPECT_NO_FATAL_FAILURE(ui().BuildDrawList());
}

TEST_F(TextTest, GlyphsAreDrawnCrispAtTheWindowScale) {
  Text& t = Label("Ag");
  // These sizes give scales of 1, 1.5 and 0.5, so the expected heights are about 17.5, 26.3 and
  // 8.8 pixels.
  for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(800, 360)}) {
    Screen::SetSize(screen.x, screen.y);
    const DrawList& list = ui().BuildDrawList();
    // Every glyph comes from the same atlas, so the whole label fits in one command.
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].image, Font::Atlas());
    float scale = canvas.scaleFactor();
    // 'A' is about as tall as the cap height: ~0.73 em at the drawn pixel size.
    const auto& v = list.commands[0].vertices;
    // Vertex 0 is at the top of the first glyph's quad and vertex 2 at the bottom.
    float height = v[2].position.y - v[0].position.y;
    EXPECT_NEAR(height, 0.73f * 24.0f * scale, 2.0f) << screen.x;
    EXPECT_EQ(v[0].position, glm::round(v[0].position));  // on whole pixels
  }
  (void)t;
}

}  // namespace
}  // namespace engine::ui
