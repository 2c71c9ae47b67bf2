// The start-up configuration: where the program lives, the folders it keeps
// logs, accounts and broker files in, the six settings of the enciphered
// "Config.json" beside the program (with the command-line overrides), and the
// back-end addresses that the broker-information reply adds after the trade
// login.
//
// Threads: Load and ParseCommandLine run on the UI thread before any other
// thread exists; the setters run on the UI thread; the REST worker reads the
// addresses while they may change, so the three addresses the setters write
// are guarded and handed out as copies. Every other getter returns a pointer
// to text that stays valid and unchanged after Load.
#pragma once

#include <shared_mutex>
#include <string>

class CConfiguration {
 public:
  // The process-wide object, created on first use and never destroyed.
  static CConfiguration *GetInstance();

  virtual ~CConfiguration() = default;

  // Sets the program's folders (creating "Log/", "User/" and "BrokerId/"
  // when missing and deleting log files two or more days old) and reads the
  // six settings of "Config.json" in the program folder. 1 when every setting
  // was read; 0 for a missing or empty file, more than 4096 hex digits, a
  // text that does not decipher to a JSON object, or a missing, null or
  // mistyped key (the settings read before it keep their new values). The
  // optional "help.address" may be absent.
  int Load();

  // Applies "-brokerid", "-etype" and "-ptype" of the whole command line over
  // the values of "Config.json". Each option's value is the rest of the line
  // after its first occurrence, cut before the next "-" and trimmed, so a
  // value cannot hold "-"; etype and ptype take the number the value begins
  // with (0 when none). Absent options leave the values unchanged.
  void ParseCommandLine(const std::wstring &commandLine);

  // Stores the version text of the program file at `path` ("a.b.c.d") as
  // the file version: the text of the block's own language and code page,
  // else of the user's language with code page 0x04B0. A file without
  // version information, or without that text, leaves it unchanged.
  void ReadFileVersion(const std::wstring &path);

  // Deletes the files of `folder` whose last write is at least `days` days
  // ago; folders and files that cannot be deleted stay. Always 1.
  int DeleteOldFiles(const std::wstring &folder, int days);

  // Folders end with "/".
  const wchar_t *GetExeDir() const { return m_exeDir.c_str(); }
  const wchar_t *GetLogDir() const { return m_logDir.c_str(); }
  const wchar_t *GetUserDir() const { return m_userDir.c_str(); }
  const wchar_t *GetBrokerIdDir() const { return m_brokerIdDir.c_str(); }
  const wchar_t *GetFileVersion() const { return m_fileVersion.c_str(); }
  const wchar_t *GetExeName() const { return m_exeName.c_str(); }
  const wchar_t *GetDescription() const { return m_description.c_str(); }
  const wchar_t *GetWebAddress() const { return m_webAddress.c_str(); }
  // The page the trade pane's help radio opens: the optional "help.address"
  // of "Config.json", else the web address.
  const wchar_t *GetHelpAddress() const { return m_helpAddress.c_str(); }
  std::wstring GetTradeUrl() const;
  std::wstring GetQuoteUrl() const;  // the trade push server, "tcp://host:port"
  std::wstring GetBrokerId() const { return m_brokerId; }
  std::wstring GetRiskUrl() const;
  int GetFlag() const { return m_flag; }
  int GetEType() const { return m_etype; }
  int GetPType() const { return m_ptype; }

  // Stored unchanged.
  void SetTradeUrl(const std::wstring &url);
  void SetQuoteUrl(const std::wstring &url);
  // Stores the web address followed by `url`, whose "name=", "inver=" and
  // "company=" query values are percent-encoded as UTF-8.
  void SetRiskUrl(const std::wstring &url);

 private:
  CConfiguration() = default;

  std::wstring m_exeDir;
  std::wstring m_logDir;
  std::wstring m_userDir;
  std::wstring m_brokerIdDir;
  std::wstring m_fileVersion;
  std::wstring m_exeName;
  std::wstring m_description;
  std::wstring m_webAddress;
  std::wstring m_helpAddress;
  std::wstring m_tradeUrl;  // guarded by m_addressLock
  std::wstring m_quoteUrl;  // guarded by m_addressLock
  std::wstring m_brokerId;
  std::wstring m_riskUrl;  // guarded by m_addressLock
  int m_flag = 0;
  int m_etype = 0;
  int m_ptype = 0;

  mutable std::shared_mutex m_addressLock;
};
