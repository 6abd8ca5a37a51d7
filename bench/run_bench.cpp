// The benchmark: the viewer and less, on the same documents (CP866 for the
// viewer, UTF-8 for less), each in the end-to-end harness's 80 x 25
// pseudo-terminal, in one run; beside them the floor program. Prints a
// Markdown table of the documents, then one of both figures, the ratio and
// the target of each measure.
//
// Usage: quorval_bench [PROFILE-DIRECTORY], where every callgrind run's
// profile is kept when a directory is given.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_documents.h"
#include "bench/bench_peer.h"
#include "bench/bench_session.h"
#include "bench/bench_table.h"
#include "bench/callgrind_count.h"
#include "tests/e2e/program_sandbox.h"

namespace {

constexpr int TimedRuns = 9;
constexpr int IdleWaitMs = 3000;
// Rows that scroll in are text or blank, and the percent figure changes on
// some moves only: each Down is measured this many times, its bytes as the
// mean at the edge and the most inside the page (where the target is a
// bound), its instructions inside the page as the mean.
constexpr int Repeats = 10;

// One document of the bench, and what each program costs to start on it.
struct Document {
  std::string name;
  std::string label;  // names its kept profiles
  std::string cp866;
  LineCensus census;
  int floorEntries = 0;
  double ours = 0, less = 0, floor = 0;  // start-up instructions
};

struct Figures {
  double searchInstructions = 0;
  double downInstructions = 0;  // a Down inside a section's page (less: j)
  // The same, after the contents scrolled line by line (the viewer alone).
  double downAfterScrollInstructions = 0;
  double startMs = 0;
  double downContents = 0;  // the viewer's contents; less has one Down
  double downInside = 0;
  double downEdge = 0;
  double pgDn = 0, pgUp = 0, end = 0, home = 0;
  double search = 0;
  double waitCpuMs = 0;
  double waitWakeUps = 0;
  double peakKiB = 0;
  double cursorRowsBytes = 0;  // the viewer: the two rows a contents Down repaints
};

void Require(bool condition, const std::string& what) {
  if (!condition) throw std::runtime_error(what);
}

// The file lines (from 1) of the text of the section that the viewer opens:
// from the line after its heading to the line before the next one.
struct SectionLines {
  int first = 0;
  int last = 0;
};

SectionLines LinesOfSection(const std::string& utf8, const std::string& heading,
                            const std::string& nextHeading) {
  SectionLines section;
  int number = 0;
  for (size_t start = 0; start < utf8.size();) {
    size_t end = utf8.find("\r\n", start);
    if (end == std::string::npos) end = utf8.size();
    ++number;
    const std::string line = utf8.substr(start, end - start);
    if (line.rfind(heading, 0) == 0) section.first = number + 1;
    if (line.rfind(nextHeading, 0) == 0) section.last = number - 1;
    start = end + 2;
  }
  Require(section.first > 0 && section.last > section.first + 46, "no long section " + heading);
  return section;
}

std::string FirstScreen(const Peer& peer) {
  BenchSession session(peer.options);
  Require(session.Settle(), "no first screen");
  const std::string screen = session.FirstScreen();
  session.Quit(peer.quit.back());
  return screen;
}

double StartMilliseconds(const Peer& peer, const std::string& firstScreen) {
  const auto start = std::chrono::steady_clock::now();
  BenchSession session(peer.options);
  Require(session.WaitForScreen(firstScreen), "the first screen never came");
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  session.Settle();
  session.Quit(peer.quit.back());
  return took.count();
}

void WaitAtFirstScreen(BenchSession& session, Figures& figures) {
  Require(session.Settle(), "no first screen");
  const ProcessCounters before = ReadProcessCounters(session.Terminal().Pid());
  session.Idle(IdleWaitMs);
  const ProcessCounters after = ReadProcessCounters(session.Terminal().Pid());
  figures.waitCpuMs = after.cpuMs - before.cpuMs;
  figures.waitWakeUps = static_cast<double>(after.wakeUps - before.wakeUps);
}

// The bytes that show a whole screen row: its 80 glyphs as UTF-8, and room
// for a cursor move and a colour change.
double RowBytes(PtyTerminal& terminal, int row) {
  const std::string text = terminal.Row(row);  // trailing blanks removed
  size_t glyphs = 0;
  for (const char byte : text)
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++glyphs;
  return static_cast<double>(text.size() + (80 - glyphs) + 16);
}

double MeanOfKeys(BenchSession& session, const std::string& key) {
  size_t bytes = 0;
  for (int time = 0; time < Repeats; ++time) bytes += session.Key(key);
  return static_cast<double>(bytes) / Repeats;
}

double MostOfKeys(BenchSession& session, const std::string& key) {
  size_t most = 0;
  for (int time = 0; time < Repeats; ++time) most = std::max(most, session.Key(key));
  return static_cast<double>(most);
}

void DriveQuorval(const Peer& peer, Figures& figures) {
  BenchSession session(peer.options);
  WaitAtFirstScreen(session, figures);
  PtyTerminal& terminal = session.Terminal();
  // The cursor starts on the first entry (row 12); the next one is the long
  // glossary section.
  figures.downContents = MostOfKeys(session, Keys::Down);
  // A move repaints the rows the cursor bar leaves and enters: the allowance
  // is two of the widest rows it passed.
  for (int row = 12; row <= 12 + Repeats; ++row)
    figures.cursorRowsBytes = std::max(figures.cursorRowsBytes, 2 * RowBytes(terminal, row));
  for (int time = 1; time < Repeats; ++time) session.Key(Keys::Up);
  session.Key(Keys::Enter);
  // These Downs, whose instructions are counted too, move the cursor and
  // change the percent figure.
  const std::string title = terminal.Row(1);
  figures.downInside = MostOfKeys(session, Keys::Down);
  Require(terminal.Row(1) != title, "the Downs in the section left the percent figure as it was");
  figures.pgDn = static_cast<double>(session.Key(Keys::PgDn));
  figures.downEdge = MeanOfKeys(session, Keys::Down);
  figures.end = static_cast<double>(session.Key(Keys::End));
  figures.pgUp = static_cast<double>(session.Key(Keys::PgUp));
  figures.home = static_cast<double>(session.Key(Keys::Home));
  session.Key(Keys::F10);  // back to the contents
  figures.search = static_cast<double>(session.Key(peer.searchKey) + session.Type(SearchWord) +
                                       session.Key(peer.searchEnd));
  figures.peakKiB = static_cast<double>(ReadProcessCounters(terminal.Pid()).peakKiB);
  Require(session.Quit(peer.quit.back()) == 0, "the viewer did not end cleanly");
}

// less runs through the same lines as the viewer's section, so that both
// write the same text: it starts at the section's first line, and where the
// viewer jumps to the section's end or start, less jumps (Ng) to the line
// that shows the same end or start. A jump that far repaints as End and
// Home do.
void DriveLess(const Peer& peer, const SectionLines& section, Figures& figures) {
  BenchSession session(peer.options);
  WaitAtFirstScreen(session, figures);
  session.Key(std::to_string(section.first) + "g");
  figures.downContents = figures.downInside = MostOfKeys(session, "j");
  // j scrolled where the viewer's Down moved its bar within the page: back
  // to the top line the viewer's PgDn starts from.
  session.Key(std::to_string(section.first) + "g");
  figures.pgDn = static_cast<double>(session.Key(" "));
  figures.downEdge = MeanOfKeys(session, "j");
  // less shows 24 lines to the viewer's 23.
  figures.end = static_cast<double>(session.Key(std::to_string(section.last - 23) + "g"));
  figures.pgUp = static_cast<double>(session.Key("b"));
  figures.home = static_cast<double>(session.Key(std::to_string(section.first) + "g"));
  figures.search = static_cast<double>(session.Key(peer.searchKey) + session.Type(SearchWord) +
                                       session.Key(peer.searchEnd));
  figures.peakKiB = static_cast<double>(ReadProcessCounters(session.Terminal().Pid()).peakKiB);
  Require(session.Quit(peer.quit.back()) == 0, "less did not end cleanly");
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  Require(static_cast<bool>(file), "cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

Document MakeDocument(const std::string& name, const std::string& label, const std::string& cp866) {
  Document document;
  document.name = name;
  document.label = label;
  document.cp866 = cp866;
  document.census = CountLines(cp866);
  return document;
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (const double value : values) sum += value;
  return sum / static_cast<double>(values.size());
}

// Start-up on every document, for each program; on the realistic one also
// Downs inside the section's page and one search, each key counted on its
// own. Each document has a sandbox of its own, so that the runs of one
// document start alike.
void CountInstructions(std::vector<Document>& documents, const SectionLines& section, const CountedRuns& runs,
                       Figures& ours, Figures& less) {
  for (Document& document : documents) {
    ProgramSandbox counted;
    counted.Write("k73qv.txt", document.cp866);
    counted.Write(LessDocument, Cp866ToUtf8(document.cp866));
    const std::string& directory = counted.Directory();
    const Peer quorval = Quorval(counted), pager = Less(counted, section.first);
    document.ours = runs.StartUp(quorval, directory, document.label + "-start");
    document.less = runs.StartUp(pager, directory, document.label + "-start");
    document.floor = runs.Floor(Floor(counted), directory, document.label, document.floorEntries);
    if (&document != &documents.front()) continue;
    for (const auto& [peer, figures] : {std::pair<const Peer&, Figures&>{quorval, ours}, {pager, less}}) {
      const std::vector<std::vector<std::string>> downs(Repeats, {peer.down});
      figures.downInstructions =
          Mean(runs.KeyCosts(peer, directory, peer.openSection, downs, peer.quitFromSection, "downs"));
      if (!peer.openSectionAfterScrolling.empty())
        figures.downAfterScrollInstructions = Mean(runs.KeyCosts(
            peer, directory, peer.openSectionAfterScrolling, downs, peer.quitFromSection, "downs-after-scrolling"));
      std::vector<std::string> search = Characters(SearchWord);
      search.insert(search.begin(), peer.searchKey);
      search.push_back(peer.searchEnd);
      figures.searchInstructions = runs.KeyCosts(peer, directory, {}, {search}, peer.quit, "search").front();
    }
  }
}

std::vector<BenchRow> Rows(const std::vector<Document>& documents, const Figures& ours, const Figures& less) {
  const double downLimit = 40;
  const double contentsLimit = downLimit + ours.cursorRowsBytes;
  const Document& realistic = documents[0];
  const Document& most = documents[1];
  const Document& sample = documents[2];
  const std::string start = "start-up to the first full screen and quit, instructions: ";
  const std::string floor = "floor program, start-up to its two screens, instructions: ";
  return {
      {start + realistic.name, realistic.ours, realistic.less, "<= 0.6 x less",
       realistic.ours <= 0.6 * realistic.less},
      {start + most.name, most.ours, most.less, "<= 10 M", most.ours <= 10e6},
      {start + sample.name, sample.ours, sample.less, "", true},
      {floor + realistic.name, realistic.floor, realistic.less, "", true},
      {floor + most.name, most.floor, most.less, "", true},
      {floor + sample.name, sample.floor, sample.less, "", true},
      {"start-up to the first full screen, median ms of " + std::to_string(TimedRuns), ours.startMs,
       less.startMs, "", true},
      {"one search through the document, instructions", ours.searchInstructions,
       less.searchInstructions, "<= less / 20", ours.searchInstructions * 20 <= less.searchInstructions},
      {"Down inside the page of a section, instructions, mean of " + std::to_string(Repeats) + " (less: j)", ours.downInstructions,
       less.downInstructions, "<= less", ours.downInstructions <= less.downInstructions},
      {"Down inside the page of a section after the contents scrolled line by line, instructions, mean of " +
           std::to_string(Repeats) + " (less: j)",
       ours.downAfterScrollInstructions, less.downInstructions, "<= 0.2 x less",
       ours.downAfterScrollInstructions <= 0.2 * less.downInstructions},
      {"bytes: Down inside the page of a section, most of " + std::to_string(Repeats) + " (less: j)", ours.downInside, less.downInside,
       "<= 40 bytes", ours.downInside <= downLimit},
      {"bytes: Down inside the page of the contents, most of " + std::to_string(Repeats) + " (less: j)", ours.downContents, less.downContents,
       "<= " + std::to_string(static_cast<int>(contentsLimit)) + " (40 + the two cursor rows)",
       ours.downContents <= contentsLimit},
      {"bytes: Down at the bottom edge, mean of " + std::to_string(Repeats) + " (less: j)", ours.downEdge, less.downEdge, "<= 1.5 x less",
       ours.downEdge <= 1.5 * less.downEdge},
      {"bytes: PgDn (less: space)", ours.pgDn, less.pgDn, "<= less", ours.pgDn <= less.pgDn},
      {"bytes: PgUp (less: b)", ours.pgUp, less.pgUp, "<= less", ours.pgUp <= less.pgUp},
      {"bytes: End (less: Ng to the same lines)", ours.end, less.end, "<= less", ours.end <= less.end},
      {"bytes: Home (less: Ng to the same lines)", ours.home, less.home, "<= less", ours.home <= less.home},
      {"bytes: one search, prompt to result (less: /word Enter)", ours.search, less.search, "", true},
      {"CPU ms while waiting 3 s for a key", ours.waitCpuMs, less.waitCpuMs, "0", ours.waitCpuMs == 0},
      {"wake-ups while waiting 3 s for a key", ours.waitWakeUps, less.waitWakeUps, "", true},
      {"peak resident memory, KiB (VmHWM before quit)", ours.peakKiB, less.peakKiB, "<= 0.82 x less",
       ours.peakKiB <= 0.82 * less.peakKiB},
  };
}

std::vector<DocumentRow> DocumentRows(const std::vector<Document>& documents) {
  std::vector<DocumentRow> rows;
  for (const Document& document : documents)
    rows.push_back({document.name, document.cp866.size(), document.census.stored, document.census.digitFirst,
                    document.floorEntries});
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const CountedRuns runs(argc > 1 ? argv[1] : "");
    std::vector<Document> documents = {
        MakeDocument("realistic document", "realistic", RealisticDocument()),
        MakeDocument("most contents entries", "most-entries", MostEntriesDocument()),
        MakeDocument("bundled sample", "sample", ReadFile(BUNDLED_SAMPLE)),
    };
    const std::string& document = documents.front().cp866;
    Figures ours, less;
    ProgramSandbox sandbox;
    sandbox.Write("k73qv.txt", document);
    const std::string utf8 = Cp866ToUtf8(document);
    sandbox.Write(LessDocument, utf8);
    // The section that the viewer opens: the second contents entry.
    const SectionLines section = LinesOfSection(utf8, "1.1 ", "1.2 ");
    const Peer quorval = Quorval(sandbox), pager = Less(sandbox, section.first);

    std::fprintf(stderr, "bench: keys and bytes\n");
    DriveQuorval(quorval, ours);
    DriveLess(pager, section, less);

    std::fprintf(stderr, "bench: start-up times\n");
    const std::string ourScreen = FirstScreen(quorval), lessScreen = FirstScreen(pager);
    std::vector<double> ourTimes, lessTimes;
    for (int run = 0; run < TimedRuns; ++run) {
      ourTimes.push_back(StartMilliseconds(quorval, ourScreen));
      lessTimes.push_back(StartMilliseconds(pager, lessScreen));
    }
    ours.startMs = Median(ourTimes);
    less.startMs = Median(lessTimes);

    std::fprintf(stderr, "bench: instructions under callgrind\n");
    CountInstructions(documents, section, runs, ours, less);
    Require(documents[1].floorEntries == MostStoredLines, "the most-entries document has lines that are no heading");
    PrintDocumentTable(DocumentRows(documents));
    std::printf("\n");
    PrintTable(Rows(documents, ours, less));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench: %s\n", failure.what());
    return 1;
  }
}
