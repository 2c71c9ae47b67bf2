// HttpResult: one REST reply on its way to the window that asked for it.
//
// Created by the REST worker, handed to the window with the reply message;
// the receiver owns it from then on and destroys it with delete.
#pragma once

class HttpResult {
 public:
  static constexpr int kTextSlots = 4;
  static constexpr int kTextCapacity = 256;  // characters, terminator included

  // Copies `text` (zero-terminated) into Body; an empty text still owns a
  // two-byte array of zeros, a null text leaves Body null. The slots start
  // empty and Value 0.
  explicit HttpResult(const char *text);
  ~HttpResult();
  HttpResult(const HttpResult &) = delete;
  HttpResult &operator=(const HttpResult &) = delete;

  // Copies at most kTextCapacity - 1 characters of `text` into slot `slot`.
  void SetText(int slot, const wchar_t *text);

  char *Body = nullptr;  // the reply text; empty when the call failed
  wchar_t Text[kTextSlots][kTextCapacity] = {};
  int Value = 0;
};
