/*
 * Turns the command line into a BrokerOptions. ParseOptions walks the arguments from left to right
 * and writes each value straight into the caller's struct, so a setting not named keeps what the
 * caller put there and a repeated one takes the last value. It does not call DefaultStateFolder,
 * so a caller that wants that folder has to put it in itself.
 */
#include "BrokerOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace simbroker {

// The defaults are written out by hand here, so a changed initializer in BrokerOptions needs the
// same change in this text.
const char kUsage[] =
    "usage: norvik-simbroker [options]\n"
    "  --environment-port N  environment service (default 18100)\n"
    "  --trade-port N        trading back-end (default 18101)\n"
    "  --push-port N         trade push server (default 18102)\n"
    "  --quote-port N        quote server (default 18103)\n"
    "  --ctp-port N          CTP-protocol front for follower accounts (default 18104)\n"
    "  --market-port N       market-data service (default 60001)\n"
    "  --update-port N       update service (default 8002)\n"
    "  --management-port N   management service (default 20190)\n"
    "  --offer-update        the update check finds a newer version to install\n"
    "  --seed N              seed of the simulated market (default 1)\n"
    "  --start-time HH:MM    where the market clock starts on the seed's day (default 09:35)\n"
    "  --time-scale X        run the market clock X times faster (default 1)\n"
    "  --state-folder PATH   where the keys are kept (default $XDG_STATE_HOME/norvik-simbroker)\n"
    "  --broker-id TEXT      the broker id it reports (default 8888)\n"
    "  --help                this text\n"
    "A port of 0 takes a free port; every server prints where it listens.\n";

namespace {

bool ParsePort(const char *text, int *port) {
  char *end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // Refuses an empty text and trailing characters, as in "80x". A number too large for long comes
  // back as the nearest limit of long and fails the range test.
  if (end == text || *end != '\0' || value < 0 || value > 65535) return false;
  *port = static_cast<int>(value);
  return true;
}

// "HH:MM", 00:00 to 23:59.
bool ParseClockTime(const char *text, int *minuteOfDay) {
  int hour = 0, minute = 0;
  char end = 0;
  // The %c catches a character after the minutes, which would make the count 3. The length test
  // asks for five characters, so "9:35" is refused while "09:35" gives 9 * 60 + 35 = 575.
  if (std::sscanf(text, "%2d:%2d%c", &hour, &minute, &end) != 2 || std::strlen(text) != 5 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59) {
    return false;
  }
  *minuteOfDay = hour * 60 + minute;
  return true;
}

}  // namespace

bool ParseOptions(int argc, const char *const *argv, BrokerOptions *options, bool *help, std::string *error) {
  *help = false;
  for (int i = 0; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--help") {
      *help = true;
      // Nothing after --help is looked at, so a later mistake gives no error.
      return true;
    }
    if (name == "--offer-update") {
      options->offerUpdate = true;
      continue;
    }
    if (i + 1 >= argc) {
      *error = name.rfind("--", 0) == 0 ? "option " + name + " needs a value" : "unknown option " + name;
      return false;
    }
    // The next argument is taken whatever it looks like: in "--seed --help" the text "--help" is
    // the seed's value and is refused.
    const char *value = argv[++i];
    bool ok = true;
    if (name == "--environment-port") {
      ok = ParsePort(value, &options->environmentPort);
    } else if (name == "--trade-port") {
      ok = ParsePort(value, &options->tradePort);
    } else if (name == "--push-port") {
      ok = ParsePort(value, &options->pushPort);
    } else if (name == "--quote-port") {
      ok = ParsePort(value, &options->quotePort);
    } else if (name == "--ctp-port") {
      ok = ParsePort(value, &options->ctpPort);
    } else if (name == "--market-port") {
      ok = ParsePort(value, &options->marketDataPort);
    } else if (name == "--update-port") {
      ok = ParsePort(value, &options->updatePort);
    } else if (name == "--management-port") {
      ok = ParsePort(value, &options->managementPort);
    } else if (name == "--seed") {
      char *end = nullptr;
      options->seed = std::strtoull(value, &end, 10);
      ok = end != value && *end == '\0';
    } else if (name == "--start-time") {
      ok = ParseClockTime(value, &options->startMinute);
    } else if (name == "--time-scale") {
      char *end = nullptr;
      options->timeScale = std::strtod(value, &end);
      // The two bounds also refuse the "nan" and "inf" that strtod accepts. The number is already
      // stored by then, so after a false return the options are not to be used.
      ok = end != value && *end == '\0' && options->timeScale > 0 && options->timeScale <= 100000;
    } else if (name == "--state-folder") {
      options->stateFolder = value;
      ok = !options->stateFolder.empty();
    } else if (name == "--broker-id") {
      options->brokerId = value;
    } else {
      *error = "unknown option " + name;
      return false;
    }
    if (!ok) {
      *error = "bad value for " + name + ": " + value;
      return false;
    }
  }
  return true;
}

std::string DefaultStateFolder() {
  const char *state = std::getenv("XDG_STATE_HOME");
  // A variable set to nothing counts as unset here. With HOME unset as well, the folder lies under
  // the current one.
  if (state != nullptr && *state != '\0') return std::string(state) + "/norvik-simbroker";
  const char *home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.local/state/norvik-simbroker";
}

}  // namespace simbroker
