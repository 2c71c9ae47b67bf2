// Text put into layout markup that the kit parses at run time (element text
// and attribute values).
#pragma once

#include <string>

// `text` with XML's five special characters written as entities, so that
// it reads back as the same text in any element or quoted attribute.
std::wstring XmlEscaped(const std::wstring &text);
