// The benchmark: the viewer and less, on the same generated document (CP866
// for the viewer, UTF-8 for less), each in the end-to-end harness's 80 x 25
// pseudo-terminal, in one run. Prints a Markdown table of both figures, the
// ratio and the target of each measure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_session.h"
#include "bench/bench_table.h"
#include "bench/callgrind_count.h"
#include "bench/sample_document.h"
#include "tests/e2e/program_sandbox.h"

namespace {

constexpr int TimedRuns = 9;
constexpr int IdleWaitMs = 3000;
// Rows that scroll in are text or blank, and the percent figure changes on
// some moves only: each Down is measured this many times, as the mean at
// the edge and the most inside the page (where the target is a bound).
constexpr int Repeats = 10;
const std::string LessDocument = "k73qv-utf8.txt";

struct Figures {
  double startInstructions = 0;
  double searchInstructions = 0;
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

// How one program is started and driven.
struct Peer {
  PtyOptions options;
  std::string quit;
  // From the first full screen, the keys that open the search prompt,
  // type into it and end it.
  std::string searchKey;
  std::string searchEnd;
};

Peer Quorval(const ProgramSandbox& sandbox) {
  Peer peer;
  peer.options = sandbox.Options();
  peer.quit = Keys::F10;
  peer.searchKey = Keys::F7;
  peer.searchEnd = Keys::Enter;
  return peer;
}

Peer Less(const ProgramSandbox& sandbox) {
  Peer peer;
  peer.options.argv = {LESS_PROGRAM, LessDocument};
  peer.options.directory = sandbox.Directory();
  // Without the user's input filters, options, key file and history.
  peer.options.environment = {{"LESSOPEN", ""},        {"LESSCLOSE", ""},
                              {"LESS", ""},            {"LESSKEY", "/dev/null"},
                              {"LESSHISTFILE", "-"},   {"HOME", sandbox.Directory()}};
  peer.quit = "q";
  peer.searchKey = "/";
  peer.searchEnd = "\r";
  return peer;
}

// Start-up to the first full screen and quit; then the same with one search.
void CountInstructions(const Peer& peer, const ProgramSandbox& sandbox, Figures& figures) {
  double plain = 0;
  for (const bool search : {false, true}) {
    BenchSession session(UnderCallgrind(peer.options, sandbox.Directory()));
    Require(session.Settle(60000), "no first screen under callgrind");
    if (search) {
      session.Key(peer.searchKey);
      session.Type(SearchWord);
      session.Key(peer.searchEnd);
    }
    Require(session.Quit(peer.quit, 60000) >= 0, "no exit under callgrind");
    const double counted = CountedInstructions(sandbox.Directory());
    if (search)
      figures.searchInstructions = counted - plain;
    else
      plain = figures.startInstructions = counted;
  }
}

std::string FirstScreen(const Peer& peer) {
  BenchSession session(peer.options);
  Require(session.Settle(), "no first screen");
  const std::string screen = session.FirstScreen();
  session.Quit(peer.quit);
  return screen;
}

double StartMilliseconds(const Peer& peer, const std::string& firstScreen) {
  const auto start = std::chrono::steady_clock::now();
  BenchSession session(peer.options);
  Require(session.WaitForScreen(firstScreen), "the first screen never came");
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  session.Settle();
  session.Quit(peer.quit);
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
  figures.downInside = MostOfKeys(session, Keys::Down);
  figures.pgDn = static_cast<double>(session.Key(Keys::PgDn));
  figures.downEdge = MeanOfKeys(session, Keys::Down);
  figures.end = static_cast<double>(session.Key(Keys::End));
  figures.pgUp = static_cast<double>(session.Key(Keys::PgUp));
  figures.home = static_cast<double>(session.Key(Keys::Home));
  session.Key(Keys::F10);  // back to the contents
  figures.search = static_cast<double>(session.Key(peer.searchKey) + session.Type(SearchWord) +
                                       session.Key(peer.searchEnd));
  figures.peakKiB = static_cast<double>(ReadProcessCounters(terminal.Pid()).peakKiB);
  Require(session.Quit(peer.quit) == 0, "the viewer did not end cleanly");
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
  Require(session.Quit(peer.quit) == 0, "less did not end cleanly");
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::vector<BenchRow> Rows(const Figures& ours, const Figures& less) {
  const double downLimit = 40;
  const double contentsLimit = downLimit + ours.cursorRowsBytes;
  return {
      {"start-up to the first full screen and quit, instructions", ours.startInstructions,
       less.startInstructions, "<= less", ours.startInstructions <= less.startInstructions},
      {"start-up to the first full screen, median ms of " + std::to_string(TimedRuns), ours.startMs,
       less.startMs, "", true},
      {"one search through the document, instructions", ours.searchInstructions,
       less.searchInstructions, "<= less / 10", ours.searchInstructions * 10 <= less.searchInstructions},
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
      {"peak resident memory, KiB (VmHWM before quit)", ours.peakKiB, less.peakKiB, "<= less",
       ours.peakKiB <= less.peakKiB},
  };
}

}  // namespace

int main() {
  try {
    const std::string document = SampleDocument();
    Figures ours, less;
    ProgramSandbox sandbox;
    sandbox.Write("k73qv.txt", document);
    const std::string utf8 = Cp866ToUtf8(document);
    sandbox.Write(LessDocument, utf8);
    // The section that the viewer opens: the second contents entry.
    const SectionLines section = LinesOfSection(utf8, "1.1 ", "1.2 ");
    const Peer quorval = Quorval(sandbox), pager = Less(sandbox);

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
    {
      ProgramSandbox counted;
      counted.Write("k73qv.txt", document);
      counted.Write(LessDocument, utf8);
      CountInstructions(Quorval(counted), counted, ours);
      CountInstructions(Less(counted), counted, less);
    }
    PrintTable(Rows(ours, less));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench: %s\n", failure.what());
    return 1;
  }
}
