// The trading back-end's answer to a change the user asked for (a password,
// an order's price): {"code", "msg", "data"}, of which only the verdict and
// the message count. Apart from the dialogs so that tests reach it alone.
#pragma once

#include <string>

enum class ChangeReplyKind {
  kNoReply,   // empty or not a JSON object: the call failed or timed out
  kAccepted,  // "code" is the integer 0
  kRefused    // anything else, "code" missing or not an integer included
};

struct ChangeReply {
  ChangeReplyKind kind = ChangeReplyKind::kNoReply;
  std::wstring message;  // "msg" of a refusal when it is a text, else empty
};

// `body` may be null (no reply).
ChangeReply ReadChangeReply(const char *body);
