/*
 * Builds the start options and key scripts by which the viewer and less are taken through the same
 * steps: load, search, open a section, move down a line, quit. The floor program gets only a
 * command and a directory, its key fields staying empty.
 */
#include "bench/bench_peer.h"

// A relative name, found because Less() starts the program in the sandbox's directory.
const char LessDocument[] = "k73qv-utf8.txt";

Peer Quorval(const ProgramSandbox& sandbox) {
  Peer peer;
  peer.name = "quorval";
  peer.options = sandbox.Options();
  peer.loaded = "Policy Viewer: CONTENTS";
  peer.quit = {Keys::F10};
  peer.wait = "poll";
  peer.searchKey = Keys::F7;
  peer.searchEnd = Keys::Enter;
  peer.openSection = {Keys::Down, Keys::Enter};
  peer.down = Keys::Down;
  // The first F10 only closes the section; the second leaves from the contents.
  peer.quitFromSection = {Keys::F10, Keys::F10};
  // From the first entry 30 lines down, 18 of them scrolling the contents,
  // and 29 back up to the second entry.
  peer.openSectionAfterScrolling.assign(30, Keys::Down);
  peer.openSectionAfterScrolling.insert(peer.openSectionAfterScrolling.end(), 29, Keys::Up);
  peer.openSectionAfterScrolling.push_back(Keys::Enter);
  return peer;
}

Peer Less(const ProgramSandbox& sandbox, int sectionFirstLine) {
  Peer peer;
  peer.name = "less";
  peer.options.argv = {LESS_PROGRAM, LessDocument};
  peer.options.directory = sandbox.Directory();
  // Without the user's input filters, options, key file and history.
  peer.options.environment = {{"LESSOPEN", ""},      {"LESSCLOSE", ""},
                              {"LESS", ""},          {"LESSKEY", "/dev/null"},
                              {"LESSHISTFILE", "-"}, {"HOME", sandbox.Directory()}};
  peer.quit = {"q"};
  peer.wait = "read";
  peer.searchKey = "/";
  peer.searchEnd = "\r";
  // less takes the number before the command as the line to go to: 120 gives "120g".
  peer.openSection = {std::to_string(sectionFirstLine) + "g"};
  peer.down = "j";
  peer.quitFromSection = {"q"};
  return peer;
}

Peer Floor(const ProgramSandbox& sandbox) {
  Peer peer;
  peer.name = "floor";
  peer.options.argv = {FLOOR_PROGRAM, "k73qv.txt"};
  peer.options.directory = sandbox.Directory();
  return peer;
}
