/*
 * Makes writes fail through the kernel itself, with mounts, folder permissions and a file size
 * limit. MakeReadOnly() and MakeWritable() each choose their way by whether the process is root,
 * so the user must not change between the two calls.
 */
#include "tests/support/Faults.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace engine::testing {

namespace fs = std::filesystem;

namespace {
// Runs once and remembers the outcome, failure included. Marking the whole tree private keeps
// later mounts from spreading outside this process's namespace.
bool PrivateMounts() {
  static const bool privateMounts =
      ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return privateMounts;
}
}  // namespace

bool MountSmallDisk(const fs::path& folder, long long bytes) {
  if (::geteuid() != 0 || !PrivateMounts()) return false;
  const std::string options = "size=" + std::to_string(bytes);
  return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

void Unmount(const fs::path& folder) {
  ::umount2(folder.c_str(), MNT_DETACH);
}

bool MakeReadOnly(const fs::path& folder) {
  if (::geteuid() != 0) {
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ec);
    return !ec && ::access(folder.c_str(), W_OK) != 0;
  }
  // Two calls are needed: a bind mount ignores the read-only flag when it is created, so a remount
  // has to apply it.
  return PrivateMounts() && ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

void MakeWritable(const fs::path& folder) {
  if (::geteuid() != 0) {
    std::error_code ec;
    // Gives write permission back to the owner only; that of group and others stays removed.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add, ec);
    return;
  }
  ::umount2(folder.c_str(), MNT_DETACH);
}

FileSizeLimit::FileSizeLimit(long long bytes) {
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  previous_[0] = static_cast<long long>(old.rlim_cur);
  previous_[1] = static_cast<long long>(old.rlim_max);
  // A write past the limit then fails with EFBIG instead of ending the process.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  // The hard limit is left as it was, because without privileges a lowered one could not be raised
  // again by the destructor.
  rlimit limit{static_cast<rlim_t>(bytes), old.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit old{static_cast<rlim_t>(previous_[0]), static_cast<rlim_t>(previous_[1])};
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace engine::testing
