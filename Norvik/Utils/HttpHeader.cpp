/*
 * Keeps headers in one ordered map that Parse fills from a response head and that AddHeader and
 * BuildHeaderLines fill for a request, with emplace letting the first value of a name win in each
 * case.
 */
#include "Utils/HttpHeader.h"

#include <cstdlib>

namespace {

const char *const kDefaultHeaders[][2] = {
    {"User-Agent",
     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/80.0.4044.92 "
     "Safari/537.36"},
    {"Accept", "*/*"},
    {"Connection", "Keep-Alive"},
    {"Accept-Language", "zh-CN,zh;q=0.9"},
};

}  // namespace

void CHttpHeader::Parse(const std::string &head) {
  size_t start = 0;
  bool statusLine = true;
  while (start < head.size()) {
    size_t end = head.find("\r\n", start);
    if (end == std::string::npos) end = head.size();
    const std::string line = head.substr(start, end - start);
    start = end + 2;
    if (statusLine) {
      statusLine = false;
      m_version = line.substr(0, 8);
      const size_t first = line.find(' ');
      const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
      // For "HTTP/1.1 200 OK" the spaces are at 8 and 12, so three characters from 9 give 200.
      // Without a second space the count is huge and substr stops at the line's end.
      if (first != std::string::npos) m_statusCode = atoi(line.substr(first + 1, second - first - 1).c_str());
      if (second != std::string::npos) m_reason = line.substr(second + 1);
      continue;
    }
    const size_t separator = line.find(": ");
    if (separator != std::string::npos) m_headers.emplace(line.substr(0, separator), line.substr(separator + 2));
  }
}

std::string CHttpHeader::BuildHeaderLines() {
  // Defaults go in last, so a caller's own "Accept" stays; they remain in the map afterwards.
  for (const auto &header : kDefaultHeaders) m_headers.emplace(header[0], header[1]);
  std::string lines;
  for (const auto &[name, value] : m_headers) lines += name + ": " + value + "\r\n";
  return lines;
}

void CHttpHeader::AddHeader(const std::string &name, const std::string &value) {
  if (!name.empty() && !value.empty()) m_headers.emplace(name, value);
}
