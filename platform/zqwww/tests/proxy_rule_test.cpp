#include "proxy_rule.h"

#include <gtest/gtest.h>

namespace {

std::string Way(const std::string& url, const std::string& httpProxy, const std::string& noProxy = "") {
  const Route route = RouteTo(*ParseUrl(url), {httpProxy, noProxy});
  switch (route.way) {
    case Route::Way::kDirect:
      return "direct";
    case Route::Way::kNone:
      return "none";
    default:
      return route.proxyHost + ":" + std::to_string(route.proxyPort);
  }
}

TEST(ProxyRule, WithoutAProxyTheWayIsDirect) {
  EXPECT_EQ(Way("http://h/", ""), "direct");
  EXPECT_EQ(Way("http://h/", "http://"), "direct") << "seven characters";
  EXPECT_EQ(Way("http://h/", "proxy:8080"), "direct") << "without http://";
  EXPECT_EQ(Way("http://h/", "https://proxy:8080"), "direct");
}

TEST(ProxyRule, BothSchemesGoByTheProxy) {
  EXPECT_EQ(Way("http://h/", "http://proxy:8080"), "proxy:8080");
  EXPECT_EQ(Way("https://h/", "http://proxy:8080"), "proxy:8080");
  EXPECT_EQ(Way("http://h/", "http://10.0.0.1:8080/"), "10.0.0.1:8080");
  EXPECT_EQ(Way("http://h/", "http://[::1]:8080"), "[::1]:8080");
}

TEST(ProxyRule, OnlyAPlainRequestNamesTheWholeUrl) {
  const auto names = [](const char* url, const char* proxy) {
    const UrlParts parts = *ParseUrl(url);
    return RouteTo(parts, {proxy, ""}).NamesWholeUrl(parts);
  };
  EXPECT_TRUE(names("http://h/", "http://proxy"));
  EXPECT_FALSE(names("https://h/", "http://proxy"));
  EXPECT_FALSE(names("http://h/", ""));
}

TEST(ProxyRule, AProxyWithoutAPortIsAskedAtTheServers) {
  EXPECT_EQ(Way("http://h/", "http://proxy"), "proxy:80");
  EXPECT_EQ(Way("https://h/", "http://proxy"), "proxy:443");
  EXPECT_EQ(Way("http://h:81/", "http://proxy:0"), "proxy:81");
  EXPECT_EQ(Way("http://h:81/", "http://proxy:"), "proxy:81");
  EXPECT_EQ(Way("http://h:81/", "http://proxy:000/"), "proxy:81");
  EXPECT_EQ(Way("http://h:81/", "http://[::1]"), "[::1]:81");
  EXPECT_EQ(Way("http://h:81/", "http://[::0]"), "[::]:81");
}

TEST(ProxyRule, AProxyThatCannotBeReadIsNoWay) {
  for (const char* text : {"http://:8080", "http:///x", "http://user:word@proxy:1", "http://proxy:99999",
                           "http://pro\nxy:1", "http://[::1"}) {
    EXPECT_EQ(Way("http://h/", text), "none") << text;
  }
}

TEST(ProxyRule, ExceptionsAreHostsAndDomains) {
  const auto way = [](const char* host, const char* list) {
    return Way(std::string("http://") + host + "/", "http://proxy:1", list);
  };
  EXPECT_EQ(way("h", "*"), "direct");
  EXPECT_EQ(way("a.example.com", "example.com"), "direct");
  EXPECT_EQ(way("example.com", ".example.com"), "direct");
  EXPECT_EQ(way("A.Example.com", "x,\texample.COM y"), "direct");
  EXPECT_EQ(way("10.0.0.1", "10.0.0.1"), "direct");
  EXPECT_EQ(way("[::1]", "::1"), "direct");
  EXPECT_EQ(way("[::1]", "[::1]"), "direct");
  EXPECT_EQ(way("badexample.com", "example.com"), "proxy:1");
  EXPECT_EQ(way("example.com", "a.example.com"), "proxy:1");
  EXPECT_EQ(way("example.com", "com.example"), "proxy:1");
  EXPECT_EQ(way("h", ", ,."), "proxy:1");
  EXPECT_EQ(way("h", ""), "proxy:1");
}

}  // namespace
