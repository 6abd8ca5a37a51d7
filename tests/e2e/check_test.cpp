// quorval --check, the real program run without a terminal: its report on
// standard output, its status, and that it changes nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/program_sandbox.h"

namespace fs = std::filesystem;

namespace {

// Runs the program with --check in a child process whose standard output and error are pipes, then
// compares the exit status and both texts with what is expected. The fixture builds the command
// line and a sandbox, the runner forks, executes, drains the pipes and reaps the child, and the
// tests look only at the collected result. One test checks that a normal run leaves the sandbox as
// it was, one feeds control bytes through the document and its name, and one covers the nonzero
// statuses. A status of -1 means that no normal exit was seen.
struct Finished {
  int status = -1;
  std::string output;
  std::string errors;
};

// Reads until end of file or an error, then closes the descriptor, which the caller must not use
// again. End of file comes only once every copy of the pipe's write end is closed.
std::string ReadAll(int descriptor) {
  std::string text;
  char buffer[4096];
  ssize_t count;
  while ((count = read(descriptor, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(count));
  close(descriptor);
  return text;
}

// Where the program's standard output goes: a pipe the test reads, a full
// disk, or nowhere (closed).
enum class Output { Pipe, Full, Closed };

// Runs the program from directory with standard input from /dev/null and
// the locale given, and waits for its end.
// fileSize: how large a file the program may write (RLIMIT_FSIZE, with
// SIGXFSZ ignored, so that a write beyond it fails as on a full disk).
Finished RunWithoutTerminal(const std::vector<std::string>& argv, const std::string& directory,
                            const std::string& locale, const std::string& runtimeDirectory,
                            Output to = Output::Pipe, rlim_t fileSize = RLIM_INFINITY) {
  int output[2], errors[2];
  if (pipe(output) != 0 || pipe(errors) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(to == Output::Full ? open("/dev/full", O_WRONLY) : output[1], STDOUT_FILENO);
    if (to == Output::Closed) close(STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    if (fileSize != RLIM_INFINITY) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{fileSize, fileSize};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    close(output[0]);
    close(errors[0]);
    setenv("LC_ALL", locale.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtimeDirectory.c_str(), 1);
    if (chdir(directory.c_str()) != 0) _exit(126);
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execv(arguments[0], arguments.data());
    _exit(127);
  }
  close(output[1]);
  close(errors[1]);
  Finished finished;
  // The report comes first and the program writes little to standard
  // error, so reading one pipe after the other cannot block it.
  finished.output = ReadAll(output[0]);
  finished.errors = ReadAll(errors[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) finished.status = WEXITSTATUS(status);
  return finished;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The first control character in UTF-8 text other than the line feed (C0,
// DEL or C1), or 0 when there is none; a byte that is no UTF-8 counts too.
char32_t FirstControl(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // A lead byte from 0x80 to 0xC1, one that starts no sequence, or a sequence cut off by the end
    // of the text is returned as it is.
    if (length == 0 || i + length > text.size()) return lead;
    // The mask keeps the payload bits of the lead byte. For C2 9B the length is 2 and the mask
    // 0x1F, leaving 0x02; the loop then gives (0x02 << 6) | 0x1B = 0x9B, a C1 control.
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) character = (character << 6) | (text[i + k] & 0x3F);
    if ((character < 0x20 && character != '\n') || (character >= 0x7F && character < 0xA0)) return character;
    i += length;
  }
  return 0;
}

class CheckEndToEnd : public ::testing::Test {
 protected:
  Finished Check(const std::vector<std::string>& arguments, const std::string& locale = "C.UTF-8",
                 const std::string& directory = "") {
    std::vector<std::string> argv = {"--check"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return Run(argv, locale, directory);
  }
  Finished Run(const std::vector<std::string>& arguments, const std::string& locale = "C.UTF-8",
               const std::string& directory = "", Output to = Output::Pipe, rlim_t fileSize = RLIM_INFINITY) {
    std::vector<std::string> argv = {sandbox.Program()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunWithoutTerminal(argv, directory.empty() ? sandbox.Directory() : directory, locale,
                              sandbox.Path("run"), to, fileSize);
  }
  ProgramSandbox sandbox;
};

// Eight title lines, the 27 the viewer skips, then the body: the lines of a
// document, to be joined by the line end of a test.
std::vector<std::string> DocumentLines(const std::vector<std::string>& body) {
  std::vector<std::string> lines;
  for (int k = 1; k <= 35; ++k) lines.push_back("Title line " + std::to_string(k));
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + end;
  return bytes;
}

TEST_F(CheckEndToEnd, WithoutAFileChecksTheDocumentBesideTheProgramAndChangesNothing) {
  sandbox.Write("k73qv.txt", ReadFile(std::string(DATA_DIR) + "/k73qv.txt"));
  // The viewer deletes an old export when it starts, so this file surviving shows that --check
  // skips that step.
  sandbox.Write("quorval.txt", "an export of an earlier run\r\n");
  // Started from the root directory, so the document can only be found through the program's own
  // location.
  const Finished finished = Check({}, "C.UTF-8", "/");

  EXPECT_EQ(finished.status, 0) << finished.output << finished.errors;
  EXPECT_EQ(finished.errors, "");
  EXPECT_EQ(finished.output.rfind("file: " + sandbox.Path("k73qv.txt") + "\n", 0), 0u) << finished.output;
  EXPECT_NE(finished.output.find("\nline 55: entry, does not open: 1.0. ОБЩИЕ ПОЛОЖЕНИЯ\n"),
            std::string::npos);
  EXPECT_EQ(finished.output.find("refused"), std::string::npos);
  EXPECT_NE(finished.output.find("\nsummary: loads, "), std::string::npos);
  // Neither the export file nor the memo is touched.
  EXPECT_EQ(sandbox.Read("quorval.txt"), "an export of an earlier run\r\n");
  EXPECT_TRUE(fs::is_empty(sandbox.Path("run")));
}

TEST_F(CheckEndToEnd, NoByteOfAHostileDocumentOrItsNameReachesTheOutputAsAControl) {
  std::string bytes;
  for (int k = 1; k <= 8; ++k) bytes += "Title \x1B[2J\x1B]0;owned\x07 line\r\n";
  for (int k = 9; k <= 35; ++k)
    bytes +=
        "2.0 \x1B[31mhidden\x9B"
        "1m heading\r\n";
  bytes += "1.1 \x1B]52;c;cm0gLXJmIH4=\x07 set the clipboard\r\n";
  bytes += "text\x08\x08\x7F with \x1B[6n and \x90 and a lone\nfeed\r\n";
  bytes += "3.0\x1B\x1B\x1B title of escapes\r\n";
  bytes += "9)  \x1B[?1049h item\r\n\x1A\x1B[0m after the end";
  const std::string name = "doc\x1B[31m\x07.txt";
  sandbox.Write(name, bytes);

  // The second locale cannot be loaded and names a set without Cyrillic: ASCII.
  for (const std::string locale : {"C.UTF-8", "xx_XX.ISO-8859-1"}) {
    const Finished finished = Check({name}, locale);
    EXPECT_EQ(finished.status, 0) << locale << "\n" << finished.output << finished.errors;
    EXPECT_EQ(FirstControl(finished.output), 0u) << locale << "\n" << finished.output;
    EXPECT_NE(finished.output.find("warning: the text after the Ctrl-Z byte is ignored"), std::string::npos);
    if (locale == "C.UTF-8") {
      // ESC as the screen shows it, in the file name and in the headings.
      EXPECT_EQ(finished.output.rfind("file: doc←[31m•.txt\n", 0), 0u) << finished.output;
      EXPECT_NE(finished.output.find("line 36: entry, opens:    1.1. ←]52;c;cm0gLXJmIH4=• set the clipboard"),
                std::string::npos)
          << finished.output;
    } else {
      for (const char byte : finished.output)
        EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << +byte;
    }
  }
}

TEST_F(CheckEndToEnd, StatusTellsWhetherTheViewerWouldLoadTheFile) {
  sandbox.Write("short.txt", "1.0 ONE\r\ntext\r\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* output;
    const char* errors;
  };
  // A file that would not load is a result of the check, reported on standard output with status
  // 1; a surplus argument is a usage error, on standard error with status 2.
  for (const Case& c :
       {Case{{"short.txt"}, 1, "refused: the file has 2 lines; the viewer needs at least 36", ""},
        Case{{"missing.txt"}, 1, "refused: the file cannot be opened: No such file", ""},
        Case{{"short.txt", "extra"}, 2, "", "usage: quorval"}}) {
    const Finished finished = Check(c.arguments);
    EXPECT_EQ(finished.status, c.status) << c.arguments[0];
    EXPECT_NE(finished.output.find(c.output), std::string::npos) << finished.output;
    EXPECT_NE(finished.errors.find(c.errors), std::string::npos) << finished.errors;
  }
}

// Whatever report the program prints, one it cannot write (a full disk, a
// closed output) ends in a message and status 2: `quorval --check FILE &&
// publish` never goes on from a report nobody got.
TEST_F(CheckEndToEnd, AReportThatCannotBeWrittenEndsWithAMessageAndStatus2) {
  sandbox.Write("k73qv.txt", ReadFile(std::string(DATA_DIR) + "/k73qv.txt"));
  sandbox.Write("source.txt", Joined(DocumentLines({"1.1 Heading", "text"}), "\n"));
  const std::vector<std::vector<std::string>> commands = {
      {"--help"}, {"--version"}, {"--check"}, {"--check", "k73qv.txt"}, {"--import", "source.txt", "new.txt"}};
  for (const Output to : {Output::Full, Output::Closed}) {
    for (const std::vector<std::string>& command : commands) {
      fs::remove(sandbox.Path("new.txt"));
      const Finished finished = Run(command, "C.UTF-8", "", to);
      const std::string what = command[0] + (to == Output::Full ? " > /dev/full" : " >&-");
      EXPECT_EQ(finished.status, 2) << what << "\n" << finished.errors;
      EXPECT_EQ(finished.errors.rfind("quorval: cannot write the report: ", 0), 0u) << what << "\n" << finished.errors;
    }
    // With nowhere to report to, the import writes nothing.
    EXPECT_EQ(sandbox.Exists("new.txt"), to == Output::Full);
  }
}

// A file swapped for a FIFO while the check runs never holds it: the file is
// read once, without waiting, and only as an ordinary file.
TEST_F(CheckEndToEnd, NeverWaitsWhenItsFileIsSwappedForAFifo) {
  sandbox.Write("regular", Joined(DocumentLines({"1.1 Heading", "text"}), "\r\n"));
  ASSERT_EQ(mkfifo(sandbox.Path("fifo").c_str(), 0600), 0);
  std::atomic<bool> swapping{true};
  std::thread swapper([&] {
    const std::string name = sandbox.Path("doc.txt"), spare = sandbox.Path("spare");
    while (swapping) {
      for (const char* file : {"regular", "fifo"}) {
        fs::remove(spare);
        if (link(sandbox.Path(file).c_str(), spare.c_str()) == 0) rename(spare.c_str(), name.c_str());
      }
    }
  });
  int hung = 0;
  for (int run = 0; run < 300 && hung == 0; ++run) {
    const pid_t pid = fork();
    if (pid == 0) {
      const int nothing = open("/dev/null", O_RDWR);
      for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(nothing, descriptor);
      execl(sandbox.Program().c_str(), "quorval", "--check", sandbox.Path("doc.txt").c_str(), nullptr);
      _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        hung = run + 1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  swapping = false;
  swapper.join();
  EXPECT_EQ(hung, 0) << "run " << hung << " waited for a writer of the FIFO";
}

// Without FILE the report covers the program's quorval.cfg: what opens, and
// the lines that do otherwise than they seem; with FILE, only what opens.
TEST_F(CheckEndToEnd, WithoutAFileTheReportCoversTheConfigurationFile) {
  sandbox.Write("k73qv.txt", ReadFile(std::string(DATA_DIR) + "/k73qv.txt"));
  const std::string config = "config: " + sandbox.Path("quorval.cfg") + ": ";
  sandbox.Write("quorval.cfg", "COLOR 48,cyan,30,48\r\n color 1,2,3,4\r\nOPEN 3.0, 5.0, 7.7\r\n");
  Finished finished = Check({});
  EXPECT_EQ(finished.status, 0) << finished.output;
  const std::vector<std::string> expected = {
      "file: " + sandbox.Path("k73qv.txt"),
      config + "the OPEN line 3; the top-level entries 3.0, 5.0 and 7.7 open",
      "config line 1: warning: the text colour \"cyan\" does not begin with a number, so it reads as 0 (black on "
      "black); write a number (the default is 27)",
      "config line 2: warning: the line is ignored (a blank before it, not in capitals): \" color 1,2,3,4\"; write "
      "\"COLOR 1,2,3,4\"",
      "config line 3: warning: OPEN names 7.7, which no top-level entry of the document begins with; name the "
      "entries by the numbers the contents show",
  };
  EXPECT_EQ(finished.output.rfind(Joined(expected, "\n"), 0), 0u) << finished.output;

  // With FILE: what opens, and no word of the file's own faults.
  finished = Check({"k73qv.txt"});
  EXPECT_EQ(finished.output.rfind("file: k73qv.txt\n" + expected[1] + "\nline 55: ", 0), 0u) << finished.output;
  EXPECT_EQ(finished.output.find("config line"), std::string::npos);

  sandbox.Write("quorval.cfg", "OPEN ALL\r\n");
  finished = Check({});
  EXPECT_EQ(finished.status, 0);
  EXPECT_NE(finished.output.find("\n" + config + "the OPEN line 1; every top-level entry opens\n"), std::string::npos)
      << finished.output;
  EXPECT_NE(finished.output.find("\nline 55: entry, opens: 1.0. ОБЩИЕ ПОЛОЖЕНИЯ\n"), std::string::npos);
  EXPECT_NE(finished.output.find(" 65 entries, 65 open, "), std::string::npos);

  // A value that stops the viewer at its start: nothing can be read.
  sandbox.Write("quorval.cfg", "COLOR 99999,27,30,48\r\n");
  finished = Check({});
  EXPECT_EQ(finished.status, 1);
  EXPECT_NE(finished.output.find("\nconfig line 1: error: the title row colour 99999 lies outside -32768 to 32767, "
                                 "which stops the viewer at its start"),
            std::string::npos)
      << finished.output;
  fs::remove(sandbox.Path("quorval.cfg"));
  finished = Check({});
  EXPECT_NE(finished.output.find("\n" + config + "none there; the top-level entries 3.0 and 5.0 open\n"),
            std::string::npos)
      << finished.output;
}

TEST_F(CheckEndToEnd, ADocumentOfWhichNothingOpensEndsWithStatus1) {
  sandbox.Write("k73qv.txt", Joined(DocumentLines({"1.0 ONE", "text", "2.0 TWO", "text"}), "\r\n"));
  Finished finished = Check({});
  EXPECT_EQ(finished.status, 1) << finished.output;
  EXPECT_NE(finished.output.find("\nnothing to read: no entry opens, so the viewer shows none of the text; "),
            std::string::npos)
      << finished.output;
  EXPECT_NE(finished.output.find("\nsummary: loads, 12 lines stored, 2 entries, 0 open, 2 warnings\n"),
            std::string::npos)
      << finished.output;
  sandbox.Write("quorval.cfg", "OPEN 2.0\r\n");
  finished = Check({});
  EXPECT_EQ(finished.status, 0) << finished.output;
  EXPECT_NE(finished.output.find(" 2 entries, 1 open, "), std::string::npos) << finished.output;
}

// The document of the import tests, in UTF-8, and what the viewer reads of
// it: CP866, CR LF.
const std::vector<std::string> Body = {"1.1 Раздел «один»", "текст — да"};
const std::vector<std::string> BodyInCp866 = {"1.1 \x90\xA0\xA7\xA4\xA5\xAB <<\xAE\xA4\xA8\xAD>>",
                                              "\xE2\xA5\xAA\xE1\xE2 -- \xA4\xA0"};

TEST_F(CheckEndToEnd, ImportWritesWhatEditorsSaveAsANewDocumentAndChecksIt) {
  const std::string cp866 = Joined(DocumentLines(BodyInCp866), "\r\n");
  const std::string told = "line 36: U+00AB as \"<<\", U+00BB as \">>\"\nline 37: U+2014 as \"--\"\n";
  struct Case {
    const char* name;
    std::string source;
    const char* form;
    std::string told;
  };
  const Case cases[] = {
      {"UTF-8 with a byte-order mark and CR LF", "\xEF\xBB\xBF" + Joined(DocumentLines(Body), "\r\n"),
       "UTF-8 with a byte-order mark, line ends CR LF", told},
      {"UTF-8 with line feeds", Joined(DocumentLines(Body), "\n"), "UTF-8, line ends LF", told},
      {"CP866 with carriage returns", Joined(DocumentLines(BodyInCp866), "\r"), "CP866, line ends CR", ""},
      {"CP866 with line feeds", Joined(DocumentLines(BodyInCp866), "\n"), "CP866, line ends LF", ""},
      {"CP866 as the viewer reads it", cp866, "CP866, line ends CR LF", ""},
  };
  for (const Case& c : cases) {
    fs::remove(sandbox.Path("new.txt"));
    sandbox.Write("source.txt", c.source);
    const Finished finished = Run({"--import", "source.txt", "new.txt"});
    EXPECT_EQ(finished.status, 0) << c.name << "\n" << finished.output << finished.errors;
    EXPECT_EQ(sandbox.Read("new.txt"), cp866) << c.name;
    const std::string head = "import: source.txt, " + std::string(c.form) +
                             "; written to new.txt in CP866 with line ends CR LF\n" + c.told + "file: new.txt\n";
    EXPECT_EQ(finished.output.rfind(head, 0), 0u) << c.name << "\n" << finished.output;
    EXPECT_NE(finished.output.find("\nline 36: entry, opens:    1.1. Раздел <<один>>\n"), std::string::npos)
        << finished.output;
    EXPECT_NE(finished.output.find("\nsummary: loads, 10 lines stored, 1 entry, 1 open, 0 warnings\n"),
              std::string::npos)
        << finished.output;
  }
}

TEST_F(CheckEndToEnd, ImportNeverWritesOverAFileOrThroughALink) {
  sandbox.Write("source.txt", Joined(DocumentLines(Body), "\n"));
  sandbox.Write("taken.txt", "the user's own\r\n");
  fs::create_symlink(sandbox.Path("elsewhere.txt"), sandbox.Path("link.txt"));
  struct Case {
    std::vector<std::string> arguments;
    const char* error;
  };
  for (const Case& c :
       {Case{{"--import", "source.txt", "taken.txt"}, "quorval: taken.txt exists: the import writes only a new file"},
        Case{{"--import", "source.txt", "link.txt"}, "quorval: link.txt exists: the import writes only a new file"},
        Case{{"--import", "missing.txt", "new.txt"}, "quorval: cannot read missing.txt: No such file"},
        Case{{"--import", "run", "new.txt"}, "quorval: cannot read run: not an ordinary file"},
        Case{{"--import", "source.txt", "no/such/dir.txt"}, "quorval: cannot create no/such/dir.txt: No such file"},
        Case{{"--import"}, "usage: quorval"}}) {
    const Finished finished = Run(c.arguments);
    EXPECT_EQ(finished.status, 2) << c.arguments.back();
    EXPECT_EQ(finished.errors.rfind(c.error, 0), 0u) << finished.errors;
  }
  EXPECT_EQ(sandbox.Read("taken.txt"), "the user's own\r\n");
  EXPECT_FALSE(sandbox.Exists("elsewhere.txt"));
  EXPECT_FALSE(sandbox.Exists("new.txt"));

  // A file that cannot be written whole is removed again: no half of a
  // document is left to be taken for one.
  const Finished finished = Run({"--import", "source.txt", "new.txt"}, "C.UTF-8", "", Output::Pipe, 100);
  EXPECT_EQ(finished.status, 2);
  EXPECT_EQ(finished.errors.rfind("quorval: cannot write new.txt: File too large; it is removed again", 0), 0u)
      << finished.errors;
  EXPECT_FALSE(sandbox.Exists("new.txt"));
  EXPECT_EQ(finished.output, "");
}

TEST_F(CheckEndToEnd, ImportWritesK73qvTxtInTheCurrentDirectoryAndEndsWithTheChecksStatus) {
  fs::create_directory(sandbox.Path("work"));
  sandbox.Write("work/policy.txt", "no heading at all\n");
  const Finished finished = Run({"--import", "policy.txt"}, "C.UTF-8", sandbox.Path("work"));
  // Written, and refused as the viewer would refuse it.
  EXPECT_EQ(finished.status, 1) << finished.output << finished.errors;
  EXPECT_EQ(sandbox.Read("work/k73qv.txt"), "no heading at all\r\n");
  EXPECT_NE(finished.output.find("\nfile: k73qv.txt\n"), std::string::npos) << finished.output;
  EXPECT_NE(finished.output.find("\nrefused: the file has 1 line; "), std::string::npos) << finished.output;
  EXPECT_FALSE(sandbox.Exists("k73qv.txt"));
}

}  // namespace
