#pragma once
// Faults a test makes for itself: a folder that cannot be written, and a
// disk that fills up after a number of bytes.
#include <filesystem>

namespace engine::testing {

// Makes `folder` read-only for this process: by its permissions, or, for root
// (whom permissions do not stop), by a read-only bind mount in a mount
// namespace of the test process's own. False when neither can be done; call
// it before any thread starts.
bool MakeReadOnly(const std::filesystem::path& folder);
void MakeWritable(const std::filesystem::path& folder);

// Puts a disk of `bytes` over `folder` (a tmpfs in the test process's own
// mount namespace; root only), so that writing there fills it. False when it
// cannot be done; call it before any thread starts. Unmount puts the folder back.
bool MountSmallDisk(const std::filesystem::path& folder, long long bytes);
void Unmount(const std::filesystem::path& folder);

// While one lives, no file of this process grows past `bytes`: a write that
// crosses the limit is cut short, the next fails, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(long long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  long long previous_[2];
  void (*previousHandler_)(int);
};

}  // namespace engine::testing
