// A scanner run as the tests see it: in a folder, with variables set, its output through a pipe
// (no terminal: it asks nothing), or on a pseudo-terminal where a test answers its questions,
// each answer typed once the question is on the screen, and with as few descriptors as a test
// allows it. Every run ends within a time-out; the process is ended by its pid if it outlives it.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scanner_test {

struct ScannerRun {
  std::string output;
  int exitCode = -1;
};

// A question the scanner should ask, and the key that answers it.
struct Answer {
  std::string question;
  std::string key;
};

struct ScannerProcess {
  ScannerProcess(std::string program, std::filesystem::path folder)
      : program(std::move(program)), folder(std::move(folder)) {}

  std::string program;
  std::filesystem::path folder;
  std::vector<std::pair<std::string, std::string>> variables;  // set in the child
  std::vector<std::string> unset;                              // removed in the child
  rlim_t openFileLimit = 0;  // RLIMIT_NOFILE's soft limit in the child; 0 leaves it
  std::chrono::milliseconds timeout{10000};
  // Called with the output so far each time more has come: a test's hand in the run.
  std::function<void(const std::string&)> watch;

  ScannerRun Run(const std::vector<std::string>& arguments) const {
    return Start(arguments, false, {});
  }
  ScannerRun RunOnTerminal(const std::vector<std::string>& arguments,
                           const std::vector<Answer>& answers) const {
    return Start(arguments, true, answers);
  }

 private:
  // This process's environment with `variables` set and then `unset` removed.
  std::vector<std::string> Environment() const {
    std::map<std::string, std::string> values;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      std::string_view text(*entry);
      size_t equals = text.find('=');
      if (equals != std::string_view::npos)
        values[std::string(text.substr(0, equals))] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : variables)
      values[name] = value;
    for (const std::string& name : unset)
      values.erase(name);
    std::vector<std::string> environment;
    for (const auto& [name, value] : values)
      environment.push_back(name + "=" + value);
    return environment;
  }

  ScannerRun Start(const std::vector<std::string>& arguments, bool terminal,
                   const std::vector<Answer>& answers) const {
    std::vector<std::string> words = arguments;
    words.insert(words.begin(), program);
    std::vector<char*> argv;
    for (std::string& word : words)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    // The child's environment is made before the fork: a test may have a thread of its own running
    // (one that changes the tree, say), and a lock it holds at the fork, the allocator's among
    // them, stays held in the child, which must allocate nothing before it executes.
    std::vector<std::string> environment = Environment();
    std::vector<char*> envp;
    for (std::string& entry : environment)
      envp.push_back(entry.data());
    envp.push_back(nullptr);
    int parentEnd = -1, childEnd = -1;
    if (terminal) {
      EXPECT_EQ(openpty(&parentEnd, &childEnd, nullptr, nullptr, nullptr), 0);
    } else {
      int ends[2];
      EXPECT_EQ(pipe(ends), 0);
      parentEnd = ends[0];
      childEnd = ends[1];
    }
    pid_t pid = fork();
    if (pid == 0) {
      if (terminal) {
        setsid();
        dup2(childEnd, STDIN_FILENO);
      }
      dup2(childEnd, STDOUT_FILENO);
      dup2(childEnd, STDERR_FILENO);
      close(childEnd);
      close(parentEnd);
      rlimit files = {};
      if (openFileLimit > 0 && getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = openFileLimit;
        if (setrlimit(RLIMIT_NOFILE, &files) != 0) _exit(126);
      }
      if (chdir(folder.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(childEnd);
    ScannerRun run;
    size_t answered = 0;
    size_t unanswered = 0;  // where the output since the last answer starts
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (answered < answers.size() &&
          run.output.find(answers[answered].question, unanswered) != std::string::npos) {
        const std::string& key = answers[answered++].key;
        EXPECT_EQ(write(parentEnd, key.data(), key.size()), ssize_t(key.size()));
        unanswered = run.output.size();
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd ready = {parentEnd, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0) {
        ADD_FAILURE() << "the scanner did not end; its output:\n" << run.output;
        kill(pid, SIGKILL);
        break;
      }
      char buffer[4096];
      ssize_t got = read(parentEnd, buffer, sizeof buffer);
      if (got <= 0) break;  // the end of the pipe, or EIO once the terminal's last user is gone
      run.output.append(buffer, size_t(got));
      if (watch) watch(run.output);
    }
    close(parentEnd);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_EQ(answered, answers.size()) << "questions not asked; output:\n" << run.output;
    return run;
  }
};

}  // namespace scanner_test
