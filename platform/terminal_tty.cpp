// Terminal settings and signals for the terminal backend; see terminal_tty.h. Everything a
// signal handler touches is a plain global written before the handlers can run, and the
// handlers use only write(), tcsetattr(), sigaction(), unlink() and raise().
#include "platform/terminal_tty.h"

#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zk::platform::tty {

namespace {

// Alternate screen, no auto-wrap, application keypad, mouse: buttons, any motion, SGR reports.
constexpr char kEnterModes[] = "\x1B[?1049h\x1B[?7l\x1B=\x1B[?1000h\x1B[?1003h\x1B[?1006h\x1B[0m\x1B[2J";
constexpr char kKittyOn[] = "\x1B[>1u";
constexpr char kKittyOff[] = "\x1B[<u";
constexpr char kModifyOtherKeysOn[] = "\x1B[>4;2m";
constexpr char kModifyOtherKeysOff[] = "\x1B[>4;0m";
// Mouse off, numeric keypad, colours, cursor shape and visibility, auto-wrap, main screen.
constexpr char kLeaveModes[] = "\x1B[?1006l\x1B[?1003l\x1B[?1000l\x1B>\x1B[0m\x1B[0 q\x1B[?25h\x1B[?7h\x1B[?1049l";

int g_in = -1, g_out = -1;
struct termios g_saved;
bool g_open = false;
volatile sig_atomic_t g_active = 0;     // raw mode and our modes are on
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_childRunning = 0;  // the terminal is a child program's for now
int g_kitty = -1;                        // keyboard protocol: -1 none yet, 0 modifyOtherKeys, 1 kitty
int g_wake[2] = {-1, -1};
// What leaves our modes, as one string for the handlers: two buffers, so that a new one is
// complete before the handlers see it.
struct RestoreSequence {
  char bytes[160];
  std::size_t length;
};
RestoreSequence g_restore[2];
volatile sig_atomic_t g_restoreIndex = 0;

void writeRaw(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        usleep(1000);
        continue;
      }
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void buildRestore() {
  RestoreSequence& next = g_restore[1 - g_restoreIndex];
  std::size_t n = 0;
  auto add = [&](const char* s) {
    const std::size_t len = std::strlen(s);
    std::memcpy(next.bytes + n, s, len);
    n += len;
  };
  if (g_kitty == 1) add(kKittyOff);
  if (g_kitty == 0) add(kModifyOtherKeysOff);
  add(kLeaveModes);
  next.length = n;
  g_restoreIndex = 1 - g_restoreIndex;
}

// The restore itself, from normal code and from the handlers.
void restoreTerminal() {
  if (!g_active) return;
  g_active = 0;
  const RestoreSequence& r = g_restore[g_restoreIndex];
  writeRaw(g_out, r.bytes, r.length);
  ::tcsetattr(g_in, TCSAFLUSH, &g_saved);
}

void wake() {
  const char b = 1;
  const int saved = errno;
  (void)!::write(g_wake[1], &b, 1);
  errno = saved;
}

void onFatalSignal(int sig);

void installFatalHandler(int sig) {
  struct sigaction sa {};
  sa.sa_handler = onFatalSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  ::sigaction(sig, &sa, nullptr);
}

void onFatalSignal(int sig) {
  const int saved = errno;
  // Ctrl+C and Ctrl+\ typed in a child's terminal reach us too: they are the child's.
  if (g_childRunning && (sig == SIGINT || sig == SIGQUIT)) {
    installFatalHandler(sig);
    errno = saved;
    return;
  }
  // The temporary file of a write under way goes too (it can be large: the cases of a table).
  removePendingTemporaryFiles();
  restoreTerminal();
  errno = saved;
  // The handler was reset to the default (SA_RESETHAND); the signal, blocked while we run,
  // ends the program as soon as we return.
  ::raise(sig);
}

void installStopHandler();

void onStop(int) {
  const int saved = errno;
  const bool wasActive = g_active;
  restoreTerminal();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGTSTP, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);  // stops here until SIGCONT
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
  installStopHandler();
  if (wasActive) {
    g_continued = 1;
    wake();
  }
  errno = saved;
}

void onContinue(int) {
  // A stop we did not see (SIGSTOP): the terminal may have been changed meanwhile.
  g_continued = 1;
  wake();
}

void onResize(int) {
  g_resized = 1;
  wake();
}

void installStopHandler() {
  struct sigaction sa {};
  sa.sa_handler = onStop;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTSTP, &sa, nullptr);
}

void installHandlers() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) installFatalHandler(sig);

  installStopHandler();

  struct sigaction cont {};
  cont.sa_handler = onContinue;
  sigemptyset(&cont.sa_mask);
  cont.sa_flags = SA_RESTART;
  ::sigaction(SIGCONT, &cont, nullptr);

  struct sigaction winch {};
  winch.sa_handler = onResize;
  sigemptyset(&winch.sa_mask);
  winch.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &winch, nullptr);
}

}  // namespace

bool open(int inFd, int outFd) {
  if (g_open) return true;
  if (::tcgetattr(inFd, &g_saved) != 0) return false;
  if (::pipe(g_wake) != 0) return false;
  for (int fd : g_wake) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  g_in = inFd;
  g_out = outFd;
  g_open = true;
  buildRestore();
  installHandlers();
  return true;
}

bool isOpen() { return g_open; }

void enterProgramMode() {
  if (!g_open) return;
  struct termios raw = g_saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(g_in, TCSAFLUSH, &raw);
  writeAll(kEnterModes);
  if (g_kitty == 1) writeAll(kKittyOn);
  if (g_kitty == 0) writeAll(kModifyOtherKeysOn);
  g_active = 1;
}

void setKeyboardProtocol(bool kitty) {
  if (g_kitty == -1) writeAll(kitty ? kKittyOn : kModifyOtherKeysOn);
  g_kitty = kitty ? 1 : 0;
  buildRestore();
}

void leaveProgramMode() { restoreTerminal(); }
void setChildRunning(bool running) { g_childRunning = running ? 1 : 0; }

void writeAll(std::string_view bytes) {
  if (g_out >= 0) writeRaw(g_out, bytes.data(), bytes.size());
}

bool querySize(int& rows, int& cols) {
  struct winsize ws {};
  if (::ioctl(g_out, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

unsigned char eraseByte() { return g_open ? static_cast<unsigned char>(g_saved.c_cc[VERASE]) : 0x7F; }

int wakeFd() { return g_wake[0]; }

SignalFlags takeSignals() {
  char buf[64];
  while (::read(g_wake[0], buf, sizeof buf) > 0) {
  }
  SignalFlags f;
  f.resized = g_resized;
  f.continued = g_continued;
  g_resized = 0;
  g_continued = 0;
  return f;
}

}  // namespace zk::platform::tty
