// norvik-simbroker: a simulated broker on 127.0.0.1 for trying Norvik on one
// machine and for end-to-end tests. Runs until SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <exception>

#include "Broker.h"

int main(int argc, char **argv) {
  simbroker::BrokerOptions options;
  bool help = false;
  std::string error;
  if (!simbroker::ParseOptions(argc - 1, argv + 1, &options, &help, &error)) {
    std::fprintf(stderr, "norvik-simbroker: %s\n%s", error.c_str(), simbroker::kUsage);
    return 2;
  }
  if (help) {
    std::fputs(simbroker::kUsage, stdout);
    return 0;
  }
  if (options.stateFolder.empty()) options.stateFolder = simbroker::DefaultStateFolder();
  simbroker::BrokerKeys keys;
  if (!simbroker::LoadOrCreateKeys(options.stateFolder, &keys, &error)) {
    std::fprintf(stderr, "norvik-simbroker: %s\n", error.c_str());
    return 1;
  }
  // The signals are taken by sigwait below; every server thread inherits
  // the mask, so none of them is interrupted by one.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  try {
    simbroker::Broker broker(options, keys);
    std::printf("keys: %s/norvik.json\n", options.stateFolder.c_str());
    for (const std::string &line : broker.Listening()) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    std::printf("stopping on signal %d\n", signal);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "norvik-simbroker: %s\n", e.what());
    return 1;
  }
  return 0;
}
