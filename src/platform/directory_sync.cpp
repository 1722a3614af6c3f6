#include "platform/directory_sync.h"

#include <fcntl.h>
#include <unistd.h>

namespace est {

void syncDirectoryOf(const std::string& hostPath) {
  const auto slash = hostPath.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace est
