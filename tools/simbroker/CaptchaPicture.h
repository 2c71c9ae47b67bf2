// The captcha picture: the code drawn with Cairo as a small PNG the trade
// login shows in its 100x30 box. The digits are turned and lifted a little
// and crossed by a few lines and specks, so it reads as a captcha; all of it
// follows from the code, so the same code always gives the same picture.
//
// Pure function; any thread.
#pragma once

#include <string>

namespace simbroker {

inline constexpr int kCaptchaWidth = 100;
inline constexpr int kCaptchaHeight = 30;

// The PNG bytes of the picture of `code` (digits); empty when Cairo fails.
std::string CaptchaPng(const std::string &code);

}  // namespace simbroker
