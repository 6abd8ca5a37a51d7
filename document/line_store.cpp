// The line store shared by the whole program.
#include "document/document.h"

LineList DocLines(2);
LineList TocLines(2);
std::vector<int16_t> TocLineNo(2);
LineList SectionLines(2);
LineRecord SideBuffer819;
LineRecord SideBuffer1638;

std::string RecordText(const LineRecord& record) {
  return std::string(record.data(), record.size());
}
