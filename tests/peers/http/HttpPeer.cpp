#include "peers/http/HttpPeer.h"

#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/bufferevent_ssl.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/keyvalq_struct.h>
#include <event2/thread.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <csignal>
#include <list>
#include <mutex>
#include <stdexcept>
#include <strings.h>
#include <thread>

namespace peers {

// Names match without regard to case and the first match wins. `found` tells a header with an
// empty value from one that is absent.
std::string RecordedRequest::Header(const std::string &name, bool *found) const {
  for (const auto &[key, value] : headers) {
    if (strcasecmp(key.c_str(), name.c_str()) == 0) {
      if (found != nullptr) *found = true;
      return value;
    }
  }
  if (found != nullptr) *found = false;
  return std::string();
}

struct HttpPeer::Impl {
  // A reply waiting for its timer. The timer holds this object's address, so it must not move
  // while it waits.
  struct Delayed {
    Impl *impl = nullptr;
    evhttp_request *request = nullptr;
    PeerReply reply;
    event *timer = nullptr;
  };

  PeerOptions options;
  event_base *base = nullptr;
  evhttp *http = nullptr;
  SSL_CTX *ssl = nullptr;
  int port = 0;
  event *stop = nullptr;  // activated by the destructor; ends the loop
  std::thread loop;

  mutable std::mutex mutex;  // guards the members below
  std::map<std::string, Responder> responders;
  Responder defaultResponder = [](const RecordedRequest &) { return PeerReply(); };

  // Returns a copy, so the responder runs after the lock is released and may call Respond or
  // Requests without deadlock.
  Responder ResponderFor(const std::string &path) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = responders.find(path);
    return it != responders.end() ? it->second : defaultResponder;
  }
  std::vector<RecordedRequest> requests;

  std::list<Delayed> delayed;  // loop thread only

  // The fd is -1 because evhttp assigns the accepted socket afterwards. Each connection gets its
  // own SSL from the shared context.
  static bufferevent *MakeTlsEvent(event_base *base, void *arg) {
    auto *self = static_cast<Impl *>(arg);
    return bufferevent_openssl_socket_new(base, -1, SSL_new(self->ssl), BUFFEREVENT_SSL_ACCEPTING,
                                          BEV_OPT_CLOSE_ON_FREE);
  }

  static void Stop(evutil_socket_t, short, void *arg) { event_base_loopbreak(static_cast<event_base *>(arg)); }

  static void Send(evhttp_request *request, const PeerReply &reply) {
    evbuffer *out = evbuffer_new();
    evbuffer_add(out, reply.body.data(), reply.body.size());
    evhttp_add_header(evhttp_request_get_output_headers(request), "Content-Type", "application/json");
    // The reply takes the bytes out of the buffer, so the emptied buffer is still ours to free.
    evhttp_send_reply(request, reply.status, "Scripted", out);
    evbuffer_free(out);
  }

  static void SendDelayed(evutil_socket_t, short, void *arg) {
    auto *d = static_cast<Delayed *>(arg);
    Impl *self = d->impl;
    Send(d->request, d->reply);
    event_free(d->timer);
    // This destroys *d, so the reply must be sent and the timer freed first. Entries are told
    // apart by address, as two delayed replies may be equal in content.
    self->delayed.remove_if([d](const Delayed &x) { return &x == d; });
  }

  // Loop thread: a responder that blocks here holds up every other connection of this peer.
  static void Handle(evhttp_request *request, void *arg) {
    auto *self = static_cast<Impl *>(arg);
    RecordedRequest r;
    switch (evhttp_request_get_command(request)) {
      case EVHTTP_REQ_GET: r.method = "GET"; break;
      case EVHTTP_REQ_POST: r.method = "POST"; break;
      default: r.method = "OTHER"; break;
    }
    r.uri = evhttp_request_get_uri(request);
    const evhttp_uri *parsed = evhttp_request_get_evhttp_uri(request);
    const char *rawPath = parsed != nullptr ? evhttp_uri_get_path(parsed) : nullptr;
    if (rawPath != nullptr) {
      // The 0 leaves '+' as it is, and percent escapes are decoded. The query is not part of the
      // path; it stays in r.uri. The result is malloc'ed, hence free.
      char *decoded = evhttp_uridecode(rawPath, 0, nullptr);
      r.path = decoded != nullptr ? decoded : "";
      free(decoded);
    }
    evkeyvalq *headers = evhttp_request_get_input_headers(request);
    for (evkeyval *h = headers->tqh_first; h != nullptr; h = h->next.tqe_next) r.headers.emplace_back(h->key, h->value);
    evbuffer *in = evhttp_request_get_input_buffer(request);
    r.body.resize(evbuffer_get_length(in));
    evbuffer_remove(in, r.body.data(), r.body.size());
    // A failed envelope does not reject the request: the responder sees the result and decides.
    // For other methods the envelope keeps its defaults.
    if (r.method == "POST") {
      r.envelope = OpenEnvelope(r.body, r.path, self->options.envelopePrivateKeyPem, self->options.appId);
    }

    const PeerReply reply = self->ResponderFor(r.path)(r);
    // Recorded before the reply goes out, so a client that has its answer finds the request in
    // Requests. It must follow the responder call, because r is moved away.
    if (self->options.recordRequests) {
      std::lock_guard<std::mutex> lock(self->mutex);
      self->requests.push_back(std::move(r));
    }
    if (reply.delay.count() == 0) {
      Send(request, reply);
      return;
    }
    // A std::list keeps element addresses stable while others come and go, so &d stays valid for
    // the timer.
    Delayed &d = self->delayed.emplace_back();
    d.impl = self;
    d.request = request;
    d.reply = reply;
    d.timer = evtimer_new(self->base, SendDelayed, &d);
    // A delay of 1500 becomes 1 second and 500 * 1000 = 500000 microseconds.
    timeval tv{static_cast<time_t>(reply.delay.count() / 1000), static_cast<suseconds_t>(reply.delay.count() % 1000 * 1000)};
    evtimer_add(d.timer, &tv);
  }
};

HttpPeer::HttpPeer(PeerOptions options) : m_impl(std::make_unique<Impl>()) {
  static std::once_flag threadsOnce;
  // Threading support must be on before an event_base is made, or the base gets no locks and the
  // destructor could not wake the loop from another thread.
  std::call_once(threadsOnce, [] {
    evthread_use_pthreads();
    // A client that drops a TLS link makes the server's next write fail;
    // that must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
  });
  Impl &impl = *m_impl;
  impl.options = std::move(options);
  impl.base = event_base_new();
  impl.http = evhttp_new(impl.base);
  if (impl.base == nullptr || impl.http == nullptr) throw std::runtime_error("libevent");
  // A certificate turns TLS on; without one impl.ssl stays null, which is also how BaseUrl picks
  // the scheme.
  if (!impl.options.certificatePem.empty()) {
    impl.ssl = SSL_CTX_new(TLS_server_method());
    BIO *certBio = BIO_new_mem_buf(impl.options.certificatePem.data(), -1);
    X509 *cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    BIO_free(certBio);
    BIO *keyBio = BIO_new_mem_buf(impl.options.privateKeyPem.data(), -1);
    EVP_PKEY *key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    BIO_free(keyBio);
    bool ok = cert != nullptr && key != nullptr && SSL_CTX_use_certificate(impl.ssl, cert) == 1 &&
              SSL_CTX_use_PrivateKey(impl.ssl, key) == 1;
    // The context holds its own references after the calls above, so ours are dropped whether they
    // succeeded or not; both functions accept null.
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) throw std::runtime_error("server certificate");
    evhttp_set_bevcb(impl.http, Impl::MakeTlsEvent, &impl);
  }
  evhttp_set_allowed_methods(impl.http, EVHTTP_REQ_GET | EVHTTP_REQ_POST);
  evhttp_set_gencb(impl.http, Impl::Handle, &impl);
  evhttp_bound_socket *socket = evhttp_bind_socket_with_handle(impl.http, "127.0.0.1", static_cast<uint16_t>(impl.options.port));
  if (socket == nullptr) {
    evhttp_free(impl.http);
    event_base_free(impl.base);
    if (impl.ssl != nullptr) SSL_CTX_free(impl.ssl);
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(impl.options.port));
  }
  // With port 0 the kernel picks the port, so the real one is read back from the socket.
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  getsockname(evhttp_bound_socket_get_fd(socket), reinterpret_cast<sockaddr *>(&address), &length);
  impl.port = ntohs(reinterpret_cast<sockaddr_in *>(&address)->sin_port);
  // An activated event waits for the loop even when the loop has not begun
  // yet, unlike a loop break, which a starting loop would forget.
  impl.stop = event_new(impl.base, -1, 0, Impl::Stop, impl.base);
  // Started last, so Handle finds every member set. The flag keeps the loop running even when no
  // event is pending.
  impl.loop = std::thread([base = impl.base] { event_base_loop(base, EVLOOP_NO_EXIT_ON_EMPTY); });
}

HttpPeer::~HttpPeer() {
  Impl &impl = *m_impl;
  // Once the loop thread is joined, its delayed list may be touched from here. Replies still
  // waiting are dropped unsent, and the events go before the base they belong to.
  event_active(impl.stop, EV_READ, 0);
  impl.loop.join();
  event_free(impl.stop);
  for (Impl::Delayed &d : impl.delayed) event_free(d.timer);
  impl.delayed.clear();
  evhttp_free(impl.http);
  event_base_free(impl.base);
  if (impl.ssl != nullptr) SSL_CTX_free(impl.ssl);
}

int HttpPeer::Port() const { return m_impl->port; }

std::string HttpPeer::BaseUrl(const std::string &host) const {
  return std::string(m_impl->ssl != nullptr ? "https://" : "http://") + host + ":" + std::to_string(m_impl->port);
}

void HttpPeer::Script(const std::string &path, PeerReply reply) {
  // The lambda keeps its own copy of the reply, so the path gives the same answer until it is set
  // again.
  Respond(path, [reply](const RecordedRequest &) { return reply; });
}

void HttpPeer::SetDefaultReply(PeerReply reply) {
  SetDefaultResponder([reply](const RecordedRequest &) { return reply; });
}

void HttpPeer::Respond(const std::string &path, Responder responder) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->responders[path] = std::move(responder);
}

void HttpPeer::SetDefaultResponder(Responder responder) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->defaultResponder = std::move(responder);
}

// Asks the responder directly on the caller's thread, without a connection: nothing is recorded,
// and a delay is returned in the reply but not waited for.
PeerReply HttpPeer::Answer(const RecordedRequest &request) const { return m_impl->ResponderFor(request.path)(request); }

// A copy, so the caller can walk it while the loop thread adds more.
std::vector<RecordedRequest> HttpPeer::Requests() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_impl->requests;
}

void HttpPeer::ClearRequests() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->requests.clear();
}

}  // namespace peers
