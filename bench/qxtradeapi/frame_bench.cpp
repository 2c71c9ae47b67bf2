// Frame encode and decode throughput of both codecs, and the loopback round
// trip of one request through the trade peer.
#include <benchmark/benchmark.h>
#include <event2/buffer.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "EchoPackageHeader.h"
#include "peers/FramePeer.h"
#include "QXTradeApi.h"
#include "QuoteFrameHeader.h"

namespace {

// The output string lives outside the loop and clear() normally keeps its capacity, so after the
// first iteration the time is that of writing header and body, not of growing the string.
void BM_EchoEncode(benchmark::State &state) {
  std::string body(static_cast<size_t>(state.range(0)), 'b'), out;
  for (auto _ : state) {
    out.clear();
    QX::AppendEchoFrame(out, QX::kTradeMagic, QX::kTradeVersionWord, 104, 0, body.data(),
                        static_cast<int>(body.size()), 1);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EchoEncode)->Arg(64)->Arg(1024);

// Does next to nothing per frame, so that the decode time is the reader's own; touching the body
// pointer keeps the compiler from treating it as unused.
struct CountingEchoSink : QX::EchoFrameSink {
  size_t frames = 0;
  void OnEchoFrame(const QX::EchoPackageHeader &, const char *body, int) override {
    benchmark::DoNotOptimize(body);
    ++frames;
  }
};

// Decoding as the link does it: a segment of 256 frames arrives in the input
// buffer and one read call takes every frame out.
void BM_EchoDecode(benchmark::State &state) {
  // Each iteration decodes 256 frames, so the item count below is iterations times 256 and the
  // rate reads as frames per second.
  constexpr int kBatch = 256;
  std::string body(static_cast<size_t>(state.range(0)), 'b'), segment;
  for (int i = 0; i < kBatch; ++i) {
    QX::AppendEchoFrame(segment, QX::kTradeMagic, QX::kTradeVersionWord, 104, 0, body.data(),
                        static_cast<int>(body.size()), i);
  }
  // Buffer and reader are reused by every iteration. The segment ends on a frame boundary, so a
  // read that takes out every frame leaves nothing behind for the next round.
  evbuffer *input = evbuffer_new();
  QX::EchoFrameReader reader(QX::kTradeMagic);
  CountingEchoSink sink;
  for (auto _ : state) {
    // evbuffer_add copies the segment, which can therefore be added again each time; the copy is
    // part of the measured time.
    evbuffer_add(input, segment.data(), segment.size());
    reader.Read(input, sink);
  }
  evbuffer_free(input);
  state.SetItemsProcessed(state.iterations() * kBatch);
  // The segment's size includes the frame headers, so the byte rate covers whole frames and not
  // just the bodies given by the argument.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(segment.size()));
}
BENCHMARK(BM_EchoDecode)->Arg(64)->Arg(1024);

void BM_QuoteEncode(benchmark::State &state) {
  std::string body(static_cast<size_t>(state.range(0)), 'q'), out;
  for (auto _ : state) {
    out.clear();
    QX::AppendQuoteFrame(out, 16, body.data(), static_cast<int>(body.size()), 0);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuoteEncode)->Arg(64)->Arg(1024);

struct CountingQuoteSink : QX::QuoteFrameSink {
  size_t frames = 0;
  void OnQuoteFrame(const QX::QuoteFrameHeader &, const char *body, int) override {
    benchmark::DoNotOptimize(body);
    ++frames;
  }
};

// Same method as BM_EchoDecode: one prepared segment of 256 frames is added and drained per
// iteration, with reader and buffer kept between rounds.
void BM_QuoteDecode(benchmark::State &state) {
  constexpr int kBatch = 256;
  std::string body(static_cast<size_t>(state.range(0)), 'q'), segment;
  for (int i = 0; i < kBatch; ++i) QX::AppendQuoteFrame(segment, 16, body.data(), static_cast<int>(body.size()), 0);
  evbuffer *input = evbuffer_new();
  QX::QuoteFrameReader reader;
  CountingQuoteSink sink;
  for (auto _ : state) {
    evbuffer_add(input, segment.data(), segment.size());
    reader.Read(input, sink);
  }
  evbuffer_free(input);
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(segment.size()));
}
BENCHMARK(BM_QuoteDecode)->Arg(64)->Arg(1024);

// One request out, the peer echoes a frame of the same type, the callback
// wakes the sender.
class EchoBackSpi : public QX::CQXTradeSpi {
 public:
  void OnFrontConnected() override { Set(connected); }
  void OnFrontDisconnected() override {}
  int OnRecv(int, int, const char *, int, int) override {
    Set(answered);
    return 0;
  }
  void OnPing(int) override {}
  // Blocks until the flag is set, then clears it under the same lock. An answer that comes before
  // the call is not lost, because the predicate is tested before sleeping, and the clearing
  // readies the flag for the next round.
  void Wait(bool &flag) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return flag; });
    flag = false;
  }
  // Both flags are guarded by m_mutex: they change only inside Set and Wait, which take the one
  // concerned by reference.
  bool connected = false, answered = false;

 private:
  void Set(bool &flag) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      flag = true;
    }
    // Notifies after the lock is released, so the woken thread does not run straight into a mutex
    // still held here.
    m_changed.notify_all();
  }
  std::mutex m_mutex;
  std::condition_variable m_changed;
};

void BM_LoopbackRoundTrip(benchmark::State &state) {
  peers::FramePeer peer(peers::Protocol::kTrade);
  peer.SetEchoRequests(true);
  EchoBackSpi spi;
  QX::CQXTradeApi *api = QX::CQXTradeApi::CreateTradeApi();
  // The callbacks are registered before Init, so the first connection is reported to spi and the
  // wait below can see it.
  api->RegisterSpi(&spi);
  api->RegisterFront(peer.Address().c_str());
  api->Init();
  spi.Wait(spi.connected);
  std::string body(64, 'r');
  // One request is under way at a time: the next is sent only after the answer to the last, so the
  // time per iteration is one full round trip.
  for (auto _ : state) {
    api->SendRequest(2, body.data(), static_cast<int>(body.size()), 1);
    spi.Wait(spi.answered);
  }
  // Released while spi and peer still exist, since the api was given a pointer to spi.
  api->Release();
  state.SetItemsProcessed(state.iterations());
}
// Wall-clock time is needed because the sending thread sleeps in Wait; its CPU time would leave
// out most of the trip.
BENCHMARK(BM_LoopbackRoundTrip)->UseRealTime();

}  // namespace
