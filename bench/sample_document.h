// The benchmark's own document: a policy rule book of realistic Russian text
// in CP866 with CR LF line ends, numbered sections, exactly as large as the
// viewer allows, and its UTF-8 form for the pager it is compared with.
#pragma once

#include <string>

constexpr size_t SampleDocumentBytes = 131072;

// A word that occurs once, in the text of the last section and not in any
// heading: a search for it goes through the whole document.
extern const char SearchWord[];  // UTF-8

// The document, CP866. Deterministic: the same bytes on every run.
std::string SampleDocument();
// CP866 text as UTF-8, through iconv(3).
std::string Cp866ToUtf8(const std::string& cp866);
