// Strandel's "postRequest" (loaded with dlopen, as the host does) against a
// loopback HTTP server, next to a plain cpprestsdk client doing the same:
// one client per POST, the same body and content type, the answer read as
// text. A third series reuses one client to show what client set-up costs.
//
// Each benchmark iteration is one round in which every host thread sends
// kPostsPerThread requests. Reported: requests per second over the whole run
// and the 50th and 99th percentile latency of single requests.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <cpprest/http_client.h>

#include "testing/loopbackserver.h"
#include "strandel/strandel.h"
#include "testing/environment.h"

namespace {

constexpr int kPostsPerThread = 50;
const std::string kBody = R"({"address":{"line1":"1600 Pennsylvania Ave NW","city":"Washington","state":"DC"}})";
const std::string kAnswer = R"({"status":"ok","zip4":"20500-0005","dpv":"Y"})";

loopback::LoopbackServer& Server() {
  static loopback::LoopbackServer server(
      [](const loopback::RecordedRequest&) {
        return loopback::Reply::Http(200, "OK", "application/json", kAnswer);
      },
      std::nullopt, 4);
  return server;
}

// Sends one request; false when it failed.
using Poster = std::function<bool()>;

// Runs rounds of threads x kPostsPerThread posts and reports rate and
// latency percentiles.
void RunRounds(benchmark::State& state, const std::function<Poster()>& makePoster) {
  const int threads = static_cast<int>(state.range(0));
  std::vector<double> latencies;
  std::mutex latenciesMutex;
  std::atomic<long> failures{0};
  long requests = 0;
  for (auto _ : state) {
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&] {
        const Poster post = makePoster();
        std::vector<double> mine;
        mine.reserve(kPostsPerThread);
        for (int i = 0; i < kPostsPerThread; ++i) {
          const auto start = std::chrono::steady_clock::now();
          if (!post()) ++failures;
          mine.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        std::lock_guard<std::mutex> lock(latenciesMutex);
        latencies.insert(latencies.end(), mine.begin(), mine.end());
      });
    }
    for (auto& worker : workers) worker.join();
    requests += static_cast<long>(threads) * kPostsPerThread;
  }
  std::sort(latencies.begin(), latencies.end());
  auto percentile = [&](double p) {
    if (latencies.empty()) return 0.0;
    const auto index = static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1) + 0.5);
    return latencies[index];
  };
  state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(requests), benchmark::Counter::kIsRate);
  state.counters["p50_us"] = percentile(0.50);
  state.counters["p99_us"] = percentile(0.99);
  state.counters["failures"] = static_cast<double>(failures.load());
  state.SetItemsProcessed(requests);
}

void BM_StrandelPost(benchmark::State& state) {
  static testkit::LoadedLibrary library(OSTREL_LIB_STRANDEL);
  static const auto doWork = library.Function<std::remove_pointer_t<DoWorkAPIFunction>>("DoWorkAPI");
  const std::string input = "{\"URL\": \"" + Server().Url("/bench?q=1") + "\", \"requestBody\": " + kBody + "}";
  RunRounds(state, [&] {
    return Poster([&] {
      char* result = nullptr;
      const int32_t status = doWork(nullptr, 0, "postRequest", input.c_str(), &result);
      const bool ok = status == 0 && result != nullptr && kAnswer == result;
      doWork(nullptr, 0, "freeResult", nullptr, &result);
      return ok;
    });
  });
}

// The same POST written directly against cpprestsdk.
bool PlainPost(web::http::client::http_client& client) {
  web::http::http_request message(web::http::methods::POST);
  message.set_request_uri("/bench?q=1");
  message.set_body(std::vector<unsigned char>(kBody.begin(), kBody.end()));
  message.headers().set_content_type("application/json; charset=utf-8");
  try {
    const std::string text =
        client.request(message).then([](web::http::http_response r) { return r.extract_string(); }).get();
    return text == kAnswer;
  } catch (const std::exception&) {
    return false;
  }
}

void BM_PlainCpprestNewClientPerPost(benchmark::State& state) {
  const std::string base = Server().Url("");
  RunRounds(state, [&] {
    return Poster([&] {
      web::http::client::http_client client(base);
      return PlainPost(client);
    });
  });
}

void BM_PlainCpprestReusedClient(benchmark::State& state) {
  const std::string base = Server().Url("");
  RunRounds(state, [&] {
    auto client = std::make_shared<web::http::client::http_client>(base);
    return Poster([client] { return PlainPost(*client); });
  });
}

}  // namespace

BENCHMARK(BM_StrandelPost)->Arg(1)->Arg(8)->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCpprestNewClientPerPost)->Arg(1)->Arg(8)->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCpprestReusedClient)->Arg(1)->Arg(8)->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
