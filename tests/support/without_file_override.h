// Root reads every file whatever its permission bits say, through two
// capabilities, and gives any file to any owner through a third. While one
// of these lives, the calling thread acts without them, so that a test run
// as root meets an unreadable file, or a file it may not give away, as any
// user does.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <initializer_list>
#include <stdexcept>

namespace gramvik::test {

class WithoutCapabilities {
 public:
  explicit WithoutCapabilities(std::initializer_list<int> capabilities) {
    if (!get(saved_)) throw std::runtime_error("capget failed");
    CapabilityData lowered[2] = {saved_[0], saved_[1]};
    for (int capability : capabilities) lowered[capability / 32].effective &= ~(1u << (capability % 32));
    if (!set(lowered)) throw std::runtime_error("capset failed");
  }
  WithoutCapabilities(const WithoutCapabilities&) = delete;
  WithoutCapabilities& operator=(const WithoutCapabilities&) = delete;
  ~WithoutCapabilities() { set(saved_); }

 private:
  using CapabilityData = __user_cap_data_struct;

  static bool get(CapabilityData (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
  }
  static bool set(CapabilityData (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
  }

  CapabilityData saved_[2]{};
};

class WithoutFileOverride : public WithoutCapabilities {
 public:
  WithoutFileOverride() : WithoutCapabilities({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {}
};

class WithoutChown : public WithoutCapabilities {
 public:
  WithoutChown() : WithoutCapabilities({CAP_CHOWN}) {}
};

}  // namespace gramvik::test
