// The request headers of the update check's HTTP client, and the reader of a
// response head. Header names are ordered byte-wise (so "Accept" sorts before
// "content-type") and the first value given for a name is kept.
#pragma once

#include <map>
#include <string>

class CHttpHeader {
 public:
  CHttpHeader() = default;
  CHttpHeader(const CHttpHeader &other) = default;
  CHttpHeader &operator=(const CHttpHeader &other) = default;
  explicit CHttpHeader(const std::string &head) { Parse(head); }
  explicit CHttpHeader(const char *head) { Parse(head ? head : ""); }
  virtual ~CHttpHeader() = default;

  // Reads a response head: the status line ("HTTP/1.1 200 OK"), then
  // "Name: value" lines; lines without ": " are skipped.
  void Parse(const std::string &head);

  // Adds the default headers that are missing, then gives every header as
  // "Name: value\r\n" in name order: the text each request carries.
  std::string BuildHeaderLines();

  // Adds the pair when both are non-empty and the name is new.
  void AddHeader(const std::string &name, const std::string &value);

  int GetStatusCode() const { return m_statusCode; }
  const std::string &GetVersion() const { return m_version; }
  const std::string &GetReason() const { return m_reason; }
  const std::map<std::string, std::string> &GetHeaders() const { return m_headers; }

 private:
  int m_statusCode = 0;
  std::string m_version;
  std::string m_reason;
  std::map<std::string, std::string> m_headers;
};
