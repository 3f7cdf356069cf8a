// "postRequest" against a real HTTP server on 127.0.0.1.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "errorresult.h"
#include "host.h"
#include "testing/loopbackserver.h"
#include "testing/selfsignedcert.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

using loopback::LoopbackServer;
using loopback::RecordedRequest;
using loopback::Reply;
using strandeltest::Host;
using strandeltest::ReadErrorResult;

namespace {

std::string Describe(const std::string& url, const std::string& body, const std::string& extra = "") {
  return "{\"URL\": \"" + url + "\", \"requestBody\": " + body + extra + "}";
}

Reply JsonOk(const RecordedRequest&) { return Reply::Http(200, "OK", "application/json", R"({"ok":true})"); }

}  // namespace

TEST(StrandelPost, SendsOnePostWithPathQueryHeadersAndCompactBody) {
  const std::string answer = "{\"name\":\"Zo\xC3\xAB \xE2\x9C\x93\",\"n\":1}";
  LoopbackServer server([&](const RecordedRequest&) {
    return Reply::Http(200, "OK", "application/json; charset=utf-8", answer);
  });
  Host host;
  const auto outcome = host.Post(Describe(
      server.Url("/path?q=1"),
      "{ \"name\" : \"Zo\\u00eb \xE2\x9C\x93\", \"list\": [1, 2.5, true, null], \"nested\": {\"a\": \"\\\"\"} }"));
  ASSERT_EQ(outcome.status, 0) << outcome.text;
  EXPECT_EQ(outcome.text, answer);

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const RecordedRequest& request = requests[0];
  EXPECT_EQ(request.requestLine, "POST /path?q=1 HTTP/1.1");
  EXPECT_EQ(request.Header("Host"), "127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(request.Header("Content-Type"), "application/json; charset=utf-8");
  const std::string body = "{\"name\":\"Zo\xC3\xAB \xE2\x9C\x93\",\"list\":[1,2.5,true,null],\"nested\":{\"a\":\"\\\"\"}}";
  EXPECT_EQ(request.body, body);
  EXPECT_EQ(request.Header("Content-Length"), std::to_string(body.size()));
  EXPECT_FALSE(request.Header("Authorization").has_value());
}

TEST(StrandelPost, TheBodyIsTheCompactJsonOfAnyValue) {
  LoopbackServer server(&JsonOk);
  Host host;
  struct Case {
    const char* requestBody;
    std::string sent;
  };
  const Case cases[] = {
      {R"("h\u00e9llo")", "\"h\xC3\xA9llo\""},
      {R"("say \"hi\"")", R"("say \"hi\"")"},
      {"42", "42"},
      {"-0.5", "-0.5"},
      {R"([ 1, { "a" : "b" } ])", R"([1,{"a":"b"}])"},
      {"null", "null"},
      {"{}", "{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requestBody);
    const auto outcome = host.Post(Describe(server.Url("/"), c.requestBody));
    ASSERT_EQ(outcome.status, 0) << outcome.text;
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_EQ(server.Requests().back().body, c.sent);
  }
}

TEST(StrandelPost, ThePortOfTheUrlIsKeptAndUserInformationIsNotSent) {
  LoopbackServer server(&JsonOk);
  Host host;
  const std::string url = "http://someone:s3cret@127.0.0.1:" + std::to_string(server.port()) + "/p?x=y";
  const auto outcome = host.Post(Describe(url, "{}"));
  ASSERT_EQ(outcome.status, 0) << outcome.text;
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestLine, "POST /p?x=y HTTP/1.1");
  EXPECT_EQ(requests[0].Header("Host"), "127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(requests[0].raw.find("someone"), std::string::npos);
  EXPECT_EQ(requests[0].raw.find("s3cret"), std::string::npos);
  EXPECT_FALSE(requests[0].Header("Authorization").has_value());
}

TEST(StrandelPost, AnswersByStatusAndContentType) {
  struct Case {
    int status;
    const char* reason;
    const char* contentType;
    std::string body;
    int expected;
    bool bodyInError;  // a failed status still hands the body over
  };
  const Case cases[] = {
      {200, "OK", "application/json", R"({"ok":true})", 0, false},
      {201, "Created", "application/json; charset=utf-8", "{\"city\":\"S\xC3\xA3o Paulo\"}", 0, false},
      {200, "OK", "text/plain", "plain text", 0, false},
      {204, "No Content", "", "", 0, false},
      {200, "OK", "application/json", "", 0, false},
      {404, "Not Found", "application/json", R"({"error":"no such thing"})", -5, true},
      {500, "Internal Server Error", "application/json", R"({"error":"boom \"quoted\""})", -5, true},
      {302, "Found", "text/html", "<a href=\"/elsewhere\">moved</a>", -5, true},
      {200, "OK", "application/octet-stream", std::string("\x01\x02\x03", 3), -5, false},
      {503, "Service Unavailable", "application/octet-stream", "zz", -5, false},
  };
  Host host;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.contentType);
    LoopbackServer server(
        [&](const RecordedRequest&) { return Reply::Http(c.status, c.reason, c.contentType, c.body); });
    const auto outcome = host.Post(Describe(server.Url("/answer"), "{}"));
    EXPECT_EQ(outcome.status, c.expected);
    ASSERT_TRUE(outcome.hasText);
    if (c.expected == 0) {
      EXPECT_EQ(outcome.text, c.body);
      continue;
    }
    const auto error = ReadErrorResult(outcome.text);
    if (c.status < 200 || c.status > 299) {
      EXPECT_NE(error.message.find(std::to_string(c.status)), std::string::npos) << error.message;
    }
    if (c.bodyInError) {
      EXPECT_EQ(error.responseBody, c.body);
    } else {
      EXPECT_FALSE(error.responseBody.has_value());
    }
  }
}

TEST(StrandelPost, AServerThatNeverAnswersRunsIntoTheTimeout) {
  LoopbackServer server([](const RecordedRequest&) { return Reply::Silence(); });
  Host host;
  const auto start = std::chrono::steady_clock::now();
  const auto outcome = host.Post(Describe(server.Url("/slow"), "{}", ", \"timeout\": 1000"));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(outcome.status, -5);
  EXPECT_FALSE(ReadErrorResult(outcome.text).message.empty());
  EXPECT_LT(elapsed, std::chrono::seconds(5));
  // The server records the request on its own thread, which a loaded machine
  // may run only after the client has given up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (server.Requests().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(StrandelPost, AClosedPortFails) {
  Host host;
  const std::string url = "http://127.0.0.1:" + std::to_string(loopback::ClosedPort()) + "/";
  const auto outcome = host.Post(Describe(url, "{}", ", \"timeout\": 2000"));
  EXPECT_EQ(outcome.status, -5);
  EXPECT_FALSE(ReadErrorResult(outcome.text).message.empty());
}

TEST(StrandelPost, HttpsWithAnUntrustedSelfSignedCertificateIsRefused) {
  LoopbackServer server(&JsonOk, loopback::MakeSelfSignedIdentity());
  Host host;
  const auto outcome = host.Post(Describe(server.Url("/secure"), R"({"secret": 1})", ", \"timeout\": 5000"));
  EXPECT_EQ(outcome.status, -5);
  EXPECT_FALSE(ReadErrorResult(outcome.text).message.empty());
  EXPECT_GE(server.Connections(), 1u);  // the right port was reached ...
  EXPECT_TRUE(server.Requests().empty());  // ... and nothing was sent over it
}

TEST(StrandelPost, HttpsWorksOnceTheSameCertificateIsTrusted) {
  const loopback::TlsIdentity identity = loopback::MakeSelfSignedIdentity();
  testkit::TempDir dir;
  testkit::ScopedEnv trust("SSL_CERT_FILE", dir.WriteFile("trusted.pem", identity.certificatePem));
  LoopbackServer server(&JsonOk, identity);
  Host host;
  const auto outcome = host.Post(Describe(server.Url("/secure"), R"({"secret": 1})", ", \"timeout\": 5000"));
  ASSERT_EQ(outcome.status, 0) << outcome.text;
  EXPECT_EQ(outcome.text, R"({"ok":true})");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].body, R"({"secret":1})");
}

TEST(StrandelPost, HostThreadsPostingAtOnceEachGetTheirOwnAnswer) {
  // The server answers with the request's body, so each answer names its caller.
  LoopbackServer server(
      [](const RecordedRequest& request) { return Reply::Http(200, "OK", "application/json", request.body); },
      std::nullopt, 4);
  Host host;
  constexpr int kThreads = 8;
  constexpr int kPostsEach = 5;
  std::vector<std::vector<std::string>> failures(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPostsEach; ++i) {
        const std::string body = "{\"thread\":" + std::to_string(t) + ",\"post\":" + std::to_string(i) + "}";
        const auto outcome = host.Post(Describe(server.Url("/echo"), body, ", \"timeout\": 10000"));
        if (outcome.status != 0 || outcome.text != body) {
          failures[t].push_back(std::to_string(outcome.status) + " " + outcome.text);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_TRUE(failures[t].empty()) << "thread " << t << ": " << failures[t].front();
  }
  EXPECT_EQ(server.Requests().size(), static_cast<std::size_t>(kThreads * kPostsEach));
}
