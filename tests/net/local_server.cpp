/*
 * Runs the Python test server as a child process for one object's lifetime and learns its
 * listeners' ports from the first line it prints. The constructor clears proxy variables, makes a
 * fresh folder under /tmp, spawns python3 with stdin and stdout on pipes, and waits for a line
 * starting "READY ". Port and Url read that line. The write end of the child's stdin stays open in
 * FStdin until the destructor closes it, then waits for the child and deletes the folder.
 */
#include "local_server.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qb::test {

// Each byte becomes two lower-case digits, high nibble first; the byte 0xAB gives "ab", and empty
// input gives an empty string.
std::string Hex(std::string_view Bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : Bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

namespace {

constexpr int kStartTimeoutMs = 20000;

// The client must talk to 127.0.0.1 directly, whatever the machine's proxy settings.
void DropProxySettings()
{
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
        unsetenv(name);
}

} // namespace

TLocalServer::TLocalServer()
{
    DropProxySettings();
    char pattern[] = "/tmp/qb-net-test-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot make a temporary folder");
    FDir = pattern;

    int in[2], out[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the child; the dup2 actions give the child
    // plain copies on descriptors 0 and 1.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make pipes");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string script = QB_TEST_SERVER_SCRIPT;
    const char* argv[] = {"python3", script.c_str(), "--dir", FDir.c_str(), "--lifetime", "120", nullptr};
    int rc = posix_spawnp(&FPid, "python3", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends so that a read on out[0] reports end-of-file once the
    // child exits or closes its output.
    close(in[0]);
    close(out[1]);
    FStdin = in[1];
    if (rc != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start python3");
    }

    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    std::string line;
    // Remaining time is recomputed on each pass; a timeout, poll failure or end-of-file stops the
    // loop, and whatever text arrived goes into the error message.
    while (line.find('\n') == std::string::npos) {
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        pollfd fd{out[0], POLLIN, 0};
        if (left <= 0 || poll(&fd, 1, left) <= 0)
            break;
        char buffer[256];
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        line.append(buffer, size_t(n));
    }
    close(out[0]);
    if (line.rfind("READY ", 0) != 0)
        throw std::runtime_error("the test server did not start: '" + line + "'");
    // For "READY main=4000 mtls=4001\n" this keeps " main=4000 mtls=4001 ", so every key, the
    // first included, can be found as " name=".
    FReadyLine = " " + line.substr(6, line.find('\n') - 6) + " ";
}

TLocalServer::~TLocalServer()
{
    if (FStdin >= 0)
        close(FStdin); // the server exits when its input closes
    if (FPid > 0) {
        int status = 0;
        // Waits up to 100 rounds of 20 ms, about two seconds, for the child to exit before killing
        // and reaping it.
        for (int i = 0; i < 100 && waitpid(FPid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (waitpid(FPid, &status, WNOHANG) == 0) {
            kill(FPid, SIGKILL);
            waitpid(FPid, &status, 0);
        }
    }
    std::error_code ignored;
    // The error_code overload keeps a removal failure from throwing out of the destructor.
    std::filesystem::remove_all(FDir, ignored);
}

int TLocalServer::Port(const std::string& listener) const
{
    std::string key = " " + listener + "=";
    size_t at = FReadyLine.find(key);
    if (at == std::string::npos)
        throw std::runtime_error("no listener " + listener);
    // atoi stops at the space after the digits, so only this listener's number is read.
    return std::atoi(FReadyLine.c_str() + at + key.size());
}

std::string TLocalServer::Url(const std::string& scheme, const std::string& path, const std::string& listener) const
{
    return scheme + "://127.0.0.1:" + std::to_string(Port(listener)) + path;
}

} // namespace qb::test
