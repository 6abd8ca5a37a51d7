// Every stored line a heading: sections "1.0" to "25.0", each with
// sub-sections ".1" to ".99" (".100" would hold the fragment "100 ", which
// keeps a line out of the contents), titled from the lists below and made as
// long as the file's size allows. The 27 lines that the viewer drops are
// blank, to leave the headings all the room.
#include <stdexcept>

#include "bench/bench_documents.h"
#include "bench/document_writer.h"

namespace {

constexpr int SubsectionsPerSection = 99;

const char* const SectionTitles[] = {
    "ОБЩИЕ ПОЛОЖЕНИЯ",          "ЭХОКОНФЕРЕНЦИИ РЕГИОНА",        "ПРАВА УЧАСТНИКОВ",
    "ОБЯЗАННОСТИ УЧАСТНИКОВ",   "МОДЕРАТОРЫ КОНФЕРЕНЦИЙ",        "ПОЙНТЫ И БОСС-УЗЛЫ",
    "КООРДИНАТОРЫ РЕГИОНА",     "РАСПРОСТРАНЕНИЕ ПОЧТЫ",         "НАРУШЕНИЯ И САНКЦИИ",
    "АПЕЛЛЯЦИИ И СПОРЫ",        "ВЫБОРЫ И ГОЛОСОВАНИЯ",          "ТЕХНИЧЕСКИЕ ТРЕБОВАНИЯ",
    "АРХИВЫ И ХРАНЕНИЕ ПОЧТЫ",  "ФАЙЛОВЫЕ ЭХОКОНФЕРЕНЦИИ",       "ГЕЙТЫ В ДРУГИЕ СЕТИ",
    "НОДЛИСТ И СЕГМЕНТЫ",       "СОВЕТ МОДЕРАТОРОВ",             "АРБИТРАЖНАЯ КОМИССИЯ",
    "РЕКЛАМА И ОБЪЯВЛЕНИЯ",     "ТЕСТОВЫЕ КОНФЕРЕНЦИИ",          "ПЕРЕХОДНЫЕ ПОЛОЖЕНИЯ",
    "ИЗМЕНЕНИЕ ПОЛИТИКИ",       "ТОЛКОВАНИЕ ПРАВИЛ",             "ПРИЛОЖЕНИЯ",
    "ЗАКЛЮЧИТЕЛЬНЫЕ ПОЛОЖЕНИЯ",
};

const char* const Subjects[] = {
    "Назначение модератора",   "Полномочия модератора",  "Отставка модератора",
    "Права участника",         "Обязанности участника",  "Жалобы участника",
    "Подписка узлов",          "Хабы и аплинки",         "Резервные пути",
    "Дупы и петли",            "Цитирование",            "Подписи и ориджины",
    "Кросспостинг",            "Оффтопик",               "Флейм и оскорбления",
    "Флуд и пустые письма",    "Реклама",                "Подделка сообщений",
    "Шкала санкций",           "Снятие санкций",         "Порядок апелляции",
    "Рассмотрение апелляции",  "Выдвижение кандидатов",  "Подсчёт голосов",
    "Время сеансов",           "Архивы конференций",     "Эхолист региона",
    "Язык и кодировка",        "Размер сообщений",       "Новые конференции",
    "Закрытие конференций",    "Сомодераторы",           "Отчёты координатора",
};

const char* const Aspects[] = {
    ": общий порядок",
    ": сроки и уведомления участников",
    ": исключения из общего правила",
    " в транзитных конференциях региона",
    ": обязанности узла и его пойнтов",
    " при смене модератора или координатора",
    ": что считается нарушением правил",
    ": решения совета модераторов",
    " для пойнтов и их босс-узлов",
    ": порядок обжалования решений",
    ": публикация в эхолисте региона",
    " в файловых эхоконференциях",
    ": права и обязанности хабов",
    " в конференциях других регионов",
    ": как считаются сроки",
    ": примеры из практики региона",
    " после вступления редакции в силу",
    ": отчёт координатору",
    " на время выборов",
    ": ответственность системного оператора",
};

template <typename T, size_t N>
constexpr unsigned Count(const T (&)[N]) {
  return static_cast<unsigned>(N);
}

// The number and title of stored line `index` (from 0).
std::string Heading(int index, Sequence& sequence) {
  const int section = index / (SubsectionsPerSection + 1) + 1;
  const int subsection = index % (SubsectionsPerSection + 1);
  const std::string number = std::to_string(section) + "." + std::to_string(subsection) + " ";
  if (subsection == 0) return number + SectionTitles[static_cast<unsigned>(section - 1) % Count(SectionTitles)];
  return number + Subjects[sequence.Next(Count(Subjects))];
}

// Of three aspects drawn from the sequence, the one that brings the line
// nearest to `width`: the lines keep to the size the file can give them
// and still differ.
std::string Fitted(const std::string& heading, size_t width, Sequence& sequence) {
  std::string best;
  size_t bestDistance = 0;
  for (int tried = 0; tried < 3; ++tried) {
    const std::string candidate = heading + Aspects[sequence.Next(Count(Aspects))];
    const size_t length = Width(candidate);
    const size_t distance = length > width ? length - width : width - length;
    if (best.empty() || distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

std::string MostEntriesDocument() {
  DocumentWriter writer;
  Sequence sequence(0x4d6f7374ULL);
  const size_t droppedBytes = 2 * DroppedLines;
  for (int index = 0; index < MostStoredLines; ++index) {
    if (index == TitleLines)
      for (int line = 0; line < DroppedLines; ++line) writer.Line("");
    const size_t left = DocumentBytes - writer.Bytes() - (index < TitleLines ? droppedBytes : 0);
    const size_t width = left / static_cast<size_t>(MostStoredLines - index) - 2;
    std::string line = Heading(index, sequence);
    // The last line takes what is left, as a rule after its title.
    if (index + 1 == MostStoredLines) {
      if (Width(line) + 1 > width) throw std::logic_error("most-entries document overfull");
      line += ' ';
      while (Width(line) < width) line += "─";
    } else {
      line = Fitted(line, width, sequence);
    }
    writer.Line(line);
  }
  if (writer.Bytes() != DocumentBytes) throw std::logic_error("most-entries document not of the size asked for");
  return Utf8ToCp866(writer.Text());
}
