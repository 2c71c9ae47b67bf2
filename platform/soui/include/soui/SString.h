// The kit's strings: TStringT over wchar_t (SStringW, the UI text) and char
// (SStringA, narrow text in the system code page or UTF-8). Values, not
// shared: copies are independent. Positions and lengths count code units.
//
// Format follows the Windows printf conventions, so format texts read as on
// Windows: in SStringW::Format "%s" takes a wide string and "%c" a wide
// character ("%hs"/"%S" a narrow string, "%hc"/"%C" a narrow character); in
// SStringA::Format "%s" takes a narrow string. "%I64d"/"%I64u" take 64-bit
// integers.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

namespace SOUI {
namespace detail {

// The format's character type picks the overload, so TStringT<T> reaches the matching one without
// a switch on T.
std::wstring FormatV(const wchar_t *format, va_list args);
std::string FormatV(const char *format, va_list args);

inline size_t Length(const wchar_t *text) { return text ? std::wcslen(text) : 0; }
inline size_t Length(const char *text) { return text ? std::strlen(text) : 0; }
// Maps one unit to one unit by the C locale's rules, so a change of case keeps the text's length.
inline wchar_t Lower(wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); }
inline wchar_t Upper(wchar_t c) { return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c))); }
// Changes ASCII letters only; bytes from 0x80 up pass through, which keeps multi-byte UTF-8
// sequences intact.
inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline bool IsSpace(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }
// The range '\t' to '\r' is codes 9 to 13: tab, line feed, vertical tab, form feed and carriage
// return.
inline bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace detail

// Constructors, assignment, concatenation and comparison take a null pointer as empty text. Find,
// Mid, Insert and Delete accept positions outside the text, while GetAt, operator[] and SetAt
// throw.
template <class T>
class TStringT {
 public:
  typedef T XCHAR;
  typedef const T *PCXSTR;

  TStringT() = default;
  // The empty string in the other branch makes the whole expression a basic_string; building one
  // directly from a null pointer is undefined.
  TStringT(const T *text) : m_text(text ? text : std::basic_string<T>()) {}  // NOLINT: implicit like the kit's
  // Takes exactly `length` units without stopping at a zero, so that many must be readable. A
  // length of 0 or less gives an empty text.
  TStringT(const T *text, int length) : m_text(text ? std::basic_string<T>(text, length > 0 ? length : 0) : std::basic_string<T>()) {}
  explicit TStringT(T c, int count = 1) : m_text(count > 0 ? count : 0, c) {}
  explicit TStringT(std::basic_string<T> text) : m_text(std::move(text)) {}

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  const T *c_str() const { return m_text.c_str(); }
  // The pointer holds until the string is next changed or destroyed.
  operator const T *() const { return m_text.c_str(); }
  const std::basic_string<T> &str() const { return m_text; }

  // at() throws std::out_of_range for an index equal to the length. A negative index becomes a
  // huge size_t and throws as well.
  T GetAt(int index) const { return m_text.at(static_cast<size_t>(index)); }
  T operator[](int index) const { return GetAt(index); }
  void SetAt(int index, T c) { m_text.at(static_cast<size_t>(index)) = c; }

  // A writable buffer of at least `minLength` units; ReleaseBuffer ends the
  // text at `newLength` (-1: at the first zero).
  T *GetBuffer(int minLength) {
    // Only grows, keeping the present text and filling with zeros. After GetBuffer(10) on "abc"
    // the length is 10 until ReleaseBuffer cuts it, for example to 5 once "hello" and a zero are
    // written.
    if (minLength > GetLength()) m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
  }
  void ReleaseBuffer(int newLength = -1) {
    // c_str() ends in a zero even when the caller filled the whole buffer, so this scan stops.
    if (newLength < 0) newLength = static_cast<int>(detail::Length(m_text.c_str()));
    m_text.resize(static_cast<size_t>(newLength));
  }

  TStringT &operator=(const T *text) {
    // The right side is a complete temporary string before the assignment, so `text` may point
    // into this string's own buffer.
    m_text = text ? text : std::basic_string<T>();
    return *this;
  }
  TStringT &operator+=(const TStringT &other) {
    m_text += other.m_text;
    return *this;
  }
  TStringT &operator+=(const T *text) {
    if (text) m_text += text;
    return *this;
  }
  TStringT &operator+=(T c) {
    m_text += c;
    return *this;
  }
  void Append(const T *text) { *this += text; }
  void AppendChar(T c) { m_text += c; }

  friend TStringT operator+(const TStringT &a, const TStringT &b) { return TStringT(a.m_text + b.m_text); }
  friend TStringT operator+(const TStringT &a, const T *b) { return TStringT(a.m_text + (b ? b : std::basic_string<T>())); }
  friend TStringT operator+(const T *a, const TStringT &b) { return TStringT((a ? std::basic_string<T>(a) : std::basic_string<T>()) + b.m_text); }
  friend TStringT operator+(const TStringT &a, T c) { return TStringT(a.m_text + c); }
  friend bool operator==(const TStringT &a, const TStringT &b) { return a.m_text == b.m_text; }
  friend bool operator==(const TStringT &a, const T *b) { return a.Compare(b) == 0; }
  friend bool operator!=(const TStringT &a, const TStringT &b) { return a.m_text != b.m_text; }
  friend bool operator!=(const TStringT &a, const T *b) { return a.Compare(b) != 0; }
  friend bool operator<(const TStringT &a, const TStringT &b) { return a.Compare(b.c_str()) < 0; }

  // Ordinal, case-sensitive, per code unit: <0, 0 or >0.
  int Compare(const T *other) const {
    // Views compare without copying either text; a null `other` becomes an empty view and so
    // equals an empty string.
    std::basic_string_view<T> a(m_text), b(other ? other : std::basic_string_view<T>());
    return a.compare(b) < 0 ? -1 : (a.compare(b) > 0 ? 1 : 0);
  }
  // As Compare on the lower-case forms.
  int CompareNoCase(const T *other) const {
    const T *a = m_text.c_str();
    // Null is replaced by this string's own terminator, which reads as an empty text.
    const T *b = other ? other : m_text.c_str() + m_text.size();
    for (;; ++a, ++b) {
      // Comparing lower-case forms also fixes the order: '_' sorts before the letters, though its
      // code lies above 'Z'.
      T x = detail::Lower(*a), y = detail::Lower(*b);
      // Also ends the loop when one text is shorter: "ab" against "ABC" reaches 0 against 'c' and
      // gives -1, so neither pointer runs past its terminator.
      if (x != y) return x < y ? -1 : 1;
      if (x == 0) return 0;
    }
  }

  // Positions of the first match at or after `start`, or -1.
  int Find(T c, int start = 0) const { return Position(m_text.find(c, Start(start))); }
  int Find(const T *sub, int start = 0) const {
    // A start equal to the length is allowed; an empty `sub` is then found there.
    if (sub == nullptr || start < 0 || start > GetLength()) return -1;
    return Position(m_text.find(sub, static_cast<size_t>(start)));
  }
  int ReverseFind(T c) const { return Position(m_text.rfind(c)); }

  TStringT Left(int count) const { return Mid(0, count); }
  TStringT Right(int count) const {
    if (count < 0) count = 0;
    // Without both limits the subtraction below could wrap and substr throw. Right(3) of "hello"
    // takes from position 2, "llo".
    if (count > GetLength()) count = GetLength();
    return TStringT(m_text.substr(m_text.size() - static_cast<size_t>(count)));
  }
  TStringT Mid(int start) const { return Mid(start, GetLength()); }
  TStringT Mid(int start, int count) const {
    // The count is not shortened when the start moves up to 0: Mid(-2, 3) of "hello" is "hel".
    if (start < 0) start = 0;
    if (count < 0 || start >= GetLength()) return TStringT();
    return TStringT(m_text.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
  }

  // Replaces every occurrence; the number replaced.
  int Replace(T oldChar, T newChar) {
    int count = 0;
    for (T &c : m_text)
      if (c == oldChar) {
        c = newChar;
        ++count;
      }
    return count;
  }
  int Replace(const T *oldText, const T *newText) {
    size_t oldLength = detail::Length(oldText);
    // An empty text matches at every position, so the loop below would not end.
    if (oldLength == 0) return 0;
    std::basic_string<T> replacement = newText ? newText : std::basic_string<T>();
    int count = 0;
    // The search resumes behind the inserted text, so replacing "a" with "aa" in "aba" ends at
    // "aabaa" with a count of 2. `oldText` is read again on each pass and must not point into this
    // string; `newText` was copied above.
    for (size_t at = m_text.find(oldText); at != std::basic_string<T>::npos; at = m_text.find(oldText, at + replacement.size())) {
      m_text.replace(at, oldLength, replacement);
      ++count;
    }
    return count;
  }
  int Remove(T c) {
    size_t before = m_text.size();
    std::erase(m_text, c);
    return static_cast<int>(before - m_text.size());
  }
  int Insert(int index, const T *text) {
    // An index outside the text inserts at the nearer end; null inserts nothing.
    m_text.insert(static_cast<size_t>(Clamp(index)), text ? text : std::basic_string<T>());
    return GetLength();
  }
  int Insert(int index, T c) {
    m_text.insert(static_cast<size_t>(Clamp(index)), 1, c);
    return GetLength();
  }
  int Delete(int index, int count = 1) {
    // Unlike Insert, an index outside the text changes nothing. A count past the end stops there:
    // Delete(3, 10) leaves "hel" of "hello".
    if (index >= 0 && index < GetLength() && count > 0) m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
  }

  TStringT &MakeUpper() {
    for (T &c : m_text) c = detail::Upper(c);
    return *this;
  }
  TStringT &MakeLower() {
    for (T &c : m_text) c = detail::Lower(c);
    return *this;
  }
  TStringT &TrimLeft() {
    size_t n = 0;
    while (n < m_text.size() && detail::IsSpace(m_text[n])) ++n;
    // One erase after counting moves the remaining text once, not once per space.
    m_text.erase(0, n);
    return *this;
  }
  TStringT &TrimRight() {
    while (!m_text.empty() && detail::IsSpace(m_text.back())) m_text.pop_back();
    return *this;
  }
  // Trimming the right end first leaves less text for TrimLeft to move.
  TStringT &Trim() { return TrimRight().TrimLeft(); }
  TStringT &TrimLeft(T c) {
    size_t n = 0;
    while (n < m_text.size() && m_text[n] == c) ++n;
    m_text.erase(0, n);
    return *this;
  }
  TStringT &TrimRight(T c) {
    while (!m_text.empty() && m_text.back() == c) m_text.pop_back();
    return *this;
  }
  TStringT &Trim(T c) { return TrimRight(c).TrimLeft(c); }

  // Arguments pass through "..." unconverted, so give a TStringT as c_str().
  void Format(const T *format, ...) {
    va_list args;
    va_start(args, format);
    // The result is built apart before it replaces m_text, so arguments may point into this
    // string. The detail:: prefix is needed because the member FormatV hides the free functions.
    m_text = detail::FormatV(format, args);
    va_end(args);
  }
  void AppendFormat(const T *format, ...) {
    va_list args;
    va_start(args, format);
    m_text += detail::FormatV(format, args);
    va_end(args);
  }
  // The caller still owns `args`: it calls va_end, and must not read further arguments from it
  // after this call.
  void FormatV(const T *format, va_list args) { m_text = detail::FormatV(format, args); }

 private:
  static int Position(size_t at) { return at == std::basic_string<T>::npos ? -1 : static_cast<int>(at); }
  // A negative start becomes the end of the text, where a single character cannot be found, so
  // Find returns -1.
  size_t Start(int start) const { return start < 0 ? m_text.size() : static_cast<size_t>(start); }
  // The length itself is a valid result, so Insert can append.
  int Clamp(int index) const { return index < 0 ? 0 : (index > GetLength() ? GetLength() : index); }

  std::basic_string<T> m_text;
};

typedef TStringT<wchar_t> SStringW;
typedef TStringT<char> SStringA;
typedef SStringW SStringT;

}  // namespace SOUI
