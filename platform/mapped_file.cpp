// Read-only file mappings; see mapped_file.h. Every live mapping holds a slot of a fixed table
// that the bus-error handler searches: a fault inside a mapping (its file was cut) maps zero
// pages over the rest of it and marks the slot cut; any other bus error goes to the handler that
// was there before, or ends the process as it would have.
#include "platform/mapped_file.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace zk::platform {

namespace {

constexpr int kSlots = 64;

struct Slot {
  std::atomic<bool> taken{false};
  std::atomic<std::uintptr_t> begin{0}, end{0};
  std::atomic<bool> cut{false};
};

Slot slots[kSlots];
struct sigaction previousAction;
std::once_flag handlerInstalled;

std::uintptr_t pageSize() {
  static const std::uintptr_t size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

void onBusError(int sig, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (Slot& s : slots) {
    const std::uintptr_t begin = s.begin.load(std::memory_order_acquire), end = s.end.load(std::memory_order_acquire);
    if (begin == 0 || at < begin || at >= end) continue;
    const std::uintptr_t page = at & ~(pageSize() - 1);
    void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros != MAP_FAILED) {
      s.cut.store(true, std::memory_order_release);
      return;
    }
  }
  if ((previousAction.sa_flags & SA_SIGINFO) && previousAction.sa_sigaction) {
    previousAction.sa_sigaction(sig, info, context);
  } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
    previousAction.sa_handler(sig);
  } else {
    // Not ours: it ends the process as it would have without this handler (raised again, it
    // is delivered when the handler returns; a fault also happens again).
    ::signal(SIGBUS, SIG_DFL);
    ::raise(SIGBUS);
  }
}

void installHandler() {
  struct sigaction action{};
  action.sa_sigaction = onBusError;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &previousAction);
}

}  // namespace

bool MappedFile::map(std::FILE* file) {
  unmap();
  struct stat st{};
  if (!file || ::fstat(::fileno(file), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
  std::call_once(handlerInstalled, installHandler);
  for (int i = 0; i < kSlots && slot_ < 0; ++i)
    if (!slots[i].taken.exchange(true, std::memory_order_acq_rel)) slot_ = i;
  if (slot_ < 0) return false;
  const auto size = static_cast<std::size_t>(st.st_size);
  const std::size_t length = (size + pageSize() - 1) & ~(pageSize() - 1);
  void* at = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, ::fileno(file), 0);
  if (at == MAP_FAILED) {
    slots[slot_].taken.store(false, std::memory_order_release);
    slot_ = -1;
    return false;
  }
  Slot& s = slots[slot_];
  s.cut.store(false, std::memory_order_relaxed);
  s.end.store(reinterpret_cast<std::uintptr_t>(at) + length, std::memory_order_release);
  s.begin.store(reinterpret_cast<std::uintptr_t>(at), std::memory_order_release);
  data_ = static_cast<const char*>(at);
  size_ = size;
  mappedLength_ = length;
  return true;
}

void MappedFile::unmap() {
  if (!data_) return;
  Slot& s = slots[slot_];
  s.begin.store(0, std::memory_order_release);
  s.end.store(0, std::memory_order_release);
  ::munmap(const_cast<char*>(data_), mappedLength_);
  s.taken.store(false, std::memory_order_release);
  data_ = nullptr;
  size_ = mappedLength_ = 0;
  slot_ = -1;
}

void MappedFile::release(std::size_t offset, std::size_t length) const {
  if (!data_ || offset >= size_) return;
  const std::uintptr_t mask = pageSize() - 1;
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(data_) + offset + mask) & ~mask;
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(data_) + std::min(offset + length, size_)) & ~mask;
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

bool MappedFile::cut() const { return data_ && slots[slot_].cut.load(std::memory_order_acquire); }

}  // namespace zk::platform
