// quorval --check, the real program run without a terminal: its report on
// standard output, its status, and that it changes nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// Runs the program from directory with standard input from /dev/null and
// the locale given, and waits for its end.
Finished RunWithoutTerminal(const std::vector<std::string>& argv, const std::string& directory,
                            const std::string& locale, const std::string& runtimeDirectory) {
  int output[2], errors[2];
  if (pipe(output) != 0 || pipe(errors) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    close(output[0]);
    close(errors[0]);
    setenv("LC_ALL", locale.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtimeDirectory.c_str(), 1);
    // 126 and 127 keep a failed chdir or execv apart from the statuses 0, 1 and 2 that the tests
    // expect. _exit ends the child without running the exit handlers or flushing the stdio buffers
    // it copied from the test process.
    if (chdir(directory.c_str()) != 0) _exit(126);
    std::vector<char*> arguments;
    // execv wants a null-terminated array of non-const pointers; they point into argv's strings,
    // which stay alive until the call.
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execv(arguments[0], arguments.data());
    _exit(127);
  }
  // The parent must drop its own write ends, or the reads below would never see end of file.
  close(output[1]);
  close(errors[1]);
  Finished finished;
  // The report comes first and the program writes little to standard
  // error, so reading one pipe after the other cannot block it.
  finished.output = ReadAll(output[0]);
  finished.errors = ReadAll(errors[0]);
  int status = 0;
  // A child ended by a signal has no exit status and stays at -1.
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
  // An empty directory stands for the sandbox's own, so that tests can name their files by
  // relative paths.
  Finished Check(const std::vector<std::string>& arguments, const std::string& locale = "C.UTF-8",
                 const std::string& directory = "") {
    std::vector<std::string> argv = {sandbox.Program(), "--check"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunWithoutTerminal(argv, directory.empty() ? sandbox.Directory() : directory, locale,
                              sandbox.Path("run"));
  }
  ProgramSandbox sandbox;
};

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

  for (const std::string locale : {"C.UTF-8", "C"}) {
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
      // In the C locale only printable ASCII and line feeds may appear. The unary plus prints a
      // failing byte as a number instead of sending it raw to the test log.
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

}  // namespace
