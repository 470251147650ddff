/*
 * Checks which links Application passes to a launcher, here replaced by one that records them, and
 * that Quit marks the running world's runtime as asked to quit. The launcher is static and
 * captures a local, so it is cleared before the test ends.
 */
#include <gtest/gtest.h>

#include "engine/services/Application.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

TEST(ApplicationTest, OnlyWebLinksAreHandedToTheLauncher) {
  testing::TestWorld world;
  std::vector<std::string> launched;
  Application::SetLinkLauncher([&](const std::string& url) {
    launched.push_back(url);
    return true;
  });
  struct Case {
    std::string url;
    bool opened;
  };
  // The scheme may be in capitals, but a host must follow it: a port or path alone is refused.
  // Spaces, line breaks and a link of 3020 characters are refused too.
  const Case cases[] = {
      {"https://example.com/packs-pictures", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/a?b=c#d", true},
      {"https://user@example.com:8080/x", true},
      {"https://", false},
      {"https:///path", false},
      {"https://:80", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"example.com", false},
      {"", false},
      {"https://exa mple.com", false},
      {"https://example.com/\n; rm -rf ~", false},
      {"https://example.com/" + std::string(3000, 'a'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    launched.clear();
    EXPECT_EQ(Application::OpenLink(c.url), c.opened);
    EXPECT_EQ(launched.size(), c.opened ? 1u : 0u);
    if (c.opened) {
      EXPECT_EQ(launched[0], c.url);  // passed on as it is, one argument
    }
  }
  // The refused links after the fourth row leave the last opened one as it was.
  EXPECT_EQ(Application::lastOpenedLink(), "https://user@example.com:8080/x");
  EXPECT_TRUE(world.log().ContainsSubstring("only http and https links are opened"));
  Application::SetLinkLauncher({});
}

TEST(ApplicationTest, QuitEndsTheRun) {
  testing::TestWorld world;
  EXPECT_FALSE(world.runtime().quitRequested());
  Application::Quit();
  EXPECT_TRUE(world.runtime().quitRequested());
}

}  // namespace
}  // namespace engine
