// The text is written in UTF-8 here and turned into CP866 once, so the
// document and the pager's copy are the same text byte for byte apart from
// the encoding. Paragraphs are drawn from the sentences below by a fixed
// pseudo-random sequence and wrapped at the width a policy file would use.
// No body line starts with a digit: the viewer would take it for a heading.
#include "bench/sample_document.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

const char SearchWord[] = "кондратьев";

namespace {

constexpr size_t WrapColumn = 76;

struct Section {
  const char* heading;  // number, blank, title
  int weight;           // share of the body text
};

const Section Sections[] = {
    {"1.0 ОБЩИЕ ПОЛОЖЕНИЯ", 1},
    {"1.1 Термины и определения", 14},
    {"1.2 Область действия документа", 3},
    {"1.3 Порядок вступления в силу", 2},
    {"2.0 АДМИНИСТРАЦИЯ РЕГИОНА", 1},
    {"2.1 Региональный координатор", 4},
    {"2.2 Модераторы конференций", 5},
    {"2.3 Совет модераторов", 3},
    {"2.4 Порядок выборов", 4},
    {"3.0 ПРАВИЛА ЭХОКОНФЕРЕНЦИЙ", 2},
    {"3.1 Общие требования к сообщениям", 5},
    {"3.2 Оформление писем", 4},
    {"3.3 Цитирование", 4},
    {"3.4 Подписи и ориджины", 3},
    {"3.5 Кодировка и язык сообщений", 3},
    {"3.6 Реклама и коммерческие объявления", 3},
    {"4.0 РАСПРОСТРАНЕНИЕ ЭХОПОЧТЫ", 1},
    {"4.1 Эхопроцессоры и тоссеры", 4},
    {"4.2 Линки и подписка на конференции", 4},
    {"4.3 Дубликаты и петли", 3},
    {"4.4 Архивы и хранение почты", 3},
    {"5.0 НАРУШЕНИЯ И САНКЦИИ", 2},
    {"5.1 Виды нарушений", 5},
    {"5.2 Предупреждения", 3},
    {"5.3 Отключение от конференции", 3},
    {"5.4 Обжалование решений", 3},
    {"6.0 ТЕХНИЧЕСКИЕ ТРЕБОВАНИЯ", 1},
    {"6.1 Программное обеспечение узла", 4},
    {"6.2 Режим работы узла", 3},
    {"6.3 Нодлист и сегменты", 3},
    {"7.0 ЗАКЛЮЧИТЕЛЬНЫЕ ПОЛОЖЕНИЯ", 1},
    {"7.1 Изменение документа", 3},
    {"7.2 Толкование правил", 2},
    {"7.3 Контакты администрации", 2},
};

const char* const Sentences[] = {
    "Настоящий документ определяет порядок работы эхоконференций региона.",
    "Каждый участник сети обязан соблюдать эти правила в любой конференции.",
    "Сообщение должно соответствовать тематике конференции, в которую оно отправлено.",
    "Модератор вправе перенести обсуждение в другую конференцию, если тема ушла в сторону.",
    "Цитировать следует только ту часть письма, на которую даётся ответ.",
    "Избыточное цитирование засоряет базы и увеличивает объём передаваемой почты.",
    "Подпись не должна быть длиннее четырёх строк и не должна содержать рекламы.",
    "Письма пишутся на русском языке в кодировке, принятой в сети.",
    "Транслитерация допускается только в тех случаях, когда иначе написать нельзя.",
    "Оскорбления участников, их родственников и администрации недопустимы.",
    "Обсуждение действий модератора ведётся в специальной конференции региона.",
    "Решение модератора вступает в силу с момента публикации в конференции.",
    "Узел, распространяющий почту, не вправе изменять содержимое чужих сообщений.",
    "Системный оператор отвечает за всю почту, которая уходит с его узла.",
    "Пойнты подчиняются правилам узла, через который они получают почту.",
    "Дубликаты сообщений удаляются эхопроцессором и не передаются дальше по сети.",
    "Петли в топологии распространения должны устраняться в кратчайший срок.",
    "Подписка на конференцию оформляется через эхопроцессор узла или у его оператора.",
    "Реклама товаров и услуг разрешена только в конференциях, созданных для этого.",
    "Коммерческие объявления без согласия модератора удаляются без предупреждения.",
    "Перед отправкой письма следует проверить адрес получателя и тему сообщения.",
    "Поле темы должно кратко отражать содержание письма.",
    "Пустые письма и письма, состоящие из одной цитаты, считаются нарушением.",
    "Предупреждение выносится модератором публично или частным письмом.",
    "Повторное нарушение после предупреждения ведёт к временному отключению.",
    "Отключённый участник может обжаловать решение в совете модераторов.",
    "Совет модераторов рассматривает жалобу и сообщает своё решение автору.",
    "Региональный координатор назначает модераторов по представлению совета.",
    "Выборы координатора проводятся открытым голосованием системных операторов.",
    "Голосование длится две недели, его итоги публикуются в конференции региона.",
    "Нодлист региона выпускается еженедельно и рассылается по всем узлам.",
    "Узел обязан принимать почту в часы, указанные в нодлисте.",
    "Программное обеспечение узла должно поддерживать принятые в сети протоколы.",
    "Архивы конференций хранятся на узлах, которые согласились их вести.",
    "Доступ к архивам предоставляется всем участникам сети на равных условиях.",
    "Изменения в документ вносятся по решению совета модераторов.",
    "Новая редакция публикуется не позднее чем за месяц до вступления в силу.",
    "Толкование спорных положений даёт совет модераторов.",
    "В случае противоречия между правилами конференции и документом действует документ.",
    "Ориджин письма должен указывать адрес узла, с которого оно отправлено.",
    "Многострочные рисунки из символов псевдографики в письмах нежелательны.",
    "Обсуждение политики и религии допускается только в профильных конференциях.",
    "Вопросы, не вошедшие в документ, решаются координатором по согласованию с советом.",
};

// Glossary lines of the first long section: a term, a dash, its meaning.
const char* const Terms[] = {
    "Эхоконференция", "Эхопочта",   "Узел",      "Пойнт",      "Хаб",
    "Нодлист",        "Сегмент",    "Модератор", "Координатор", "Линк",
    "Тоссер",         "Эхопроцессор", "Ориджин", "Тирлайн",    "Кладж",
    "Дубликат",       "Петля",      "Архив",     "Подписка",   "Рассылка",
};

// A fixed sequence, so that every run measures the same document.
class Sequence {
 public:
  unsigned Next(unsigned bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>((state_ >> 33) % bound);
  }

 private:
  uint64_t state_ = 0x6b37337176ULL;
};

// Characters of UTF-8 text (each is one byte in CP866).
size_t Width(const std::string& text) {
  size_t width = 0;
  for (const char byte : text)
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++width;
  return width;
}

class Writer {
 public:
  void Line(const std::string& text) {
    text_ += text + "\r\n";
    bytes_ += Width(text) + 2;
  }
  // Wraps words at the column; a continuation is indented like a paragraph's
  // body, the first line by the first-line indent.
  void Paragraph(const std::string& text, const std::string& firstIndent, const std::string& indent) {
    std::string line = firstIndent;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(start, end - start);
      start = end + 1;
      if (Width(line) + 1 + Width(word) > WrapColumn && Width(line) > Width(indent)) {
        Line(line);
        line = indent;
      }
      if (Width(line) > 0 && line.back() != ' ') line += ' ';
      line += word;
    }
    Line(line);
  }
  // The size in CP866, where every character is one byte.
  size_t Bytes() const { return bytes_; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  size_t bytes_ = 0;
};

std::string Convert(const std::string& text, const char* to, const char* from) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* outPos = out.data();
  size_t outLeft = out.size();
  const size_t done = iconv(converter, &in, &inLeft, &outPos, &outLeft);
  iconv_close(converter);
  if (done == static_cast<size_t>(-1)) throw std::runtime_error("iconv failed");
  out.resize(out.size() - outLeft);
  return out;
}

void TitleBlock(Writer& writer) {
  const std::string rule = "════════════════════════════════════════════════════════════════════";
  writer.Line("      " + rule);
  writer.Line("        ПОЛИТИКА ЭХОКОНФЕРЕНЦИЙ РЕГИОНА");
  writer.Line("        Правила распространения и ведения эхопочты");
  writer.Line("");
  writer.Line("        Утверждены советом модераторов и региональным координатором");
  writer.Line("        Действуют для всех узлов и пойнтов региона");
  writer.Line("      " + rule);
  writer.Line("");
  // Lines 9 to 35: the distribution notes, which the viewer skips.
  writer.Line("Лист рассылки:");
  for (int note = 0; note < 25; ++note)
    writer.Line(note % 5 == 4 ? "" : "  рассылается через эхоконференцию региона и файлэхо документов");
  writer.Line("");
}

std::string RandomParagraph(Sequence& sequence) {
  std::string text;
  const unsigned count = 3 + sequence.Next(4);
  for (unsigned sentence = 0; sentence < count; ++sentence) {
    if (!text.empty()) text += ' ';
    text += Sentences[sequence.Next(sizeof Sentences / sizeof Sentences[0])];
  }
  return text;
}

// Paragraphs until the document reaches `end` bytes; the glossary's are
// terms with hanging indents.
void SectionBody(Writer& writer, Sequence& sequence, size_t end, bool glossary) {
  while (writer.Bytes() < end) {
    if (glossary) {
      const std::string term = Terms[sequence.Next(sizeof Terms / sizeof Terms[0])];
      writer.Paragraph(term + " - " + RandomParagraph(sequence), "  ", "    ");
    } else {
      writer.Paragraph(RandomParagraph(sequence), "   ", "");
    }
    writer.Line("");
  }
}

// The last section holds the search word and fills the document up to a few
// lines before its end, the last stretch in single sentences so as not to
// overshoot.
void LastSectionBody(Writer& writer, Sequence& sequence) {
  writer.Paragraph(std::string("Вопросы по толкованию правил направляйте секретарю совета ") +
                       "Кондратьеву через конференцию региона или нетмейлом.",
                   "   ", "");
  writer.Line("");
  SectionBody(writer, sequence, SampleDocumentBytes - 700, false);
  while (writer.Bytes() + 250 < SampleDocumentBytes) {
    writer.Paragraph(Sentences[sequence.Next(sizeof Sentences / sizeof Sentences[0])], "   ", "");
    writer.Line("");
  }
}

// Ends the document on exactly the size asked for: the closing line, then
// rule lines as long as the bytes that are left.
void Close(Writer& writer) {
  std::string closing = "Конец документа.";
  if (writer.Bytes() + Width(closing) + 2 > SampleDocumentBytes) throw std::logic_error("document overfull");
  size_t left = SampleDocumentBytes - writer.Bytes() - Width(closing) - 2;
  // A single byte left cannot make a line of its own.
  if (left == 1) closing += ' ';
  writer.Line(closing);
  left = SampleDocumentBytes - writer.Bytes();
  while (left > 0) {
    size_t width = left - 2 > WrapColumn ? WrapColumn : left - 2;
    if (left - width - 2 == 1) --width;
    std::string rule;
    for (size_t column = 0; column < width; ++column) rule += "─";
    writer.Line(rule);
    left = SampleDocumentBytes - writer.Bytes();
  }
}

}  // namespace

std::string SampleDocument() {
  Writer writer;
  Sequence sequence;
  TitleBlock(writer);
  int weights = 0;
  for (const Section& section : Sections) weights += section.weight;
  const size_t count = sizeof Sections / sizeof Sections[0];
  int done = 0;
  for (size_t index = 0; index < count; ++index) {
    const Section& section = Sections[index];
    const bool topLevel = std::string(section.heading).find(".0 ") != std::string::npos;
    writer.Line(section.heading);
    if (topLevel) writer.Line("──────────────────────────────────────");
    writer.Line("");
    done += section.weight;
    if (index + 1 == count) {
      LastSectionBody(writer, sequence);
    } else {
      const size_t end = SampleDocumentBytes * static_cast<size_t>(done) / static_cast<size_t>(weights);
      SectionBody(writer, sequence, end, index == 1);
    }
  }
  Close(writer);
  return Convert(writer.Text(), "CP866", "UTF-8");
}

std::string Cp866ToUtf8(const std::string& cp866) { return Convert(cp866, "UTF-8", "CP866"); }
