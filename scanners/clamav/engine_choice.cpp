/*
 * Decides whether scans go through clamd or clamscan, from environment variables and clamd's
 * configuration file. A candidate address counts only after a probe over the network or local
 * socket; what a failed probe means depends on whether the address was named explicitly or merely
 * configured.
 */
#include "scanners/clamav/engine_choice.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "scanners/clamav/clamd_connection.h"
#include "scanners/clamav/clamd_reply.h"

namespace clamav {

namespace {

constexpr std::string_view ForcedClamscan = "none";
constexpr char DefaultConfiguration[] = "/etc/clamav/clamd.conf";
// A clamd that is up answers PING at once; one that loads its signatures has no socket yet.
constexpr std::chrono::milliseconds AnswerTimeout{5000};

// A variable set to the empty string counts as unset.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == 0) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> ConfiguredSocket() {
  std::string name = Variable("KELVORIN_CLAMD_CONF").value_or(DefaultConfiguration);
  std::ifstream file(name);
  if (!file) return std::nullopt;
  std::stringstream text;
  text << file.rdbuf();
  return LocalSocketOf(text.str());
}

// PING, then VERSION; false, with why, when either is not answered as clamd answers.
bool Probe(const ClamdAddress& address, std::string& version, std::string& why) {
  // PING is tried first, and VERSION then goes over a connection of its own. `reply` stays empty
  // both when sending fails and when no answer comes in time.
  if (!Answers(address, AnswerTimeout, why)) return false;
  ClamdConnection connection;
  if (!connection.Open(address, AnswerTimeout, why)) return false;
  std::optional<std::string> reply;
  if (connection.Send("VERSION")) reply = connection.Reply(AnswerTimeout);
  if (reply && IsVersion(*reply)) {
    version = *reply;
    return true;
  }
  why = reply ? "it answered VERSION with \"" + *reply + "\"" : "no answer to VERSION";
  return false;
}

}  // namespace

EngineChoice ChooseEngine() {
  EngineChoice choice;
  std::optional<std::string> named = Variable("KELVORIN_CLAMD");
  // An unset optional never equals the word, so only an explicit "none" returns here.
  if (named == ForcedClamscan) return choice;
  std::optional<std::string> socket = named ? named : ConfiguredSocket();
  if (!socket) return choice;
  choice.clamd = ParseClamdAddress(*socket);
  if (Probe(choice.clamd, choice.version, choice.why)) {
    choice.kind = EngineChoice::Kind::Clamd;
  } else if (named) {
    // A configured socket that fails the probe keeps the default kind, Clamscan, but `why` and the
    // address stay filled in for the caller.
    choice.kind = EngineChoice::Kind::Unreachable;
  }
  return choice;
}

}  // namespace clamav
