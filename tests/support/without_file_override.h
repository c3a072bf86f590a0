// Root reads every file whatever its permission bits say, through two
// capabilities. While this lives, the calling thread acts without them, so
// that a test run as root meets an unreadable file as any user does.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace gramvik::test {

class WithoutFileOverride {
 public:
  WithoutFileOverride() {
    if (!get(saved_)) throw std::runtime_error("capget failed");
    CapabilityData lowered[2] = {saved_[0], saved_[1]};
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
      lowered[capability / 32].effective &= ~(1u << (capability % 32));
    if (!set(lowered)) throw std::runtime_error("capset failed");
  }
  WithoutFileOverride(const WithoutFileOverride&) = delete;
  WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;
  ~WithoutFileOverride() { set(saved_); }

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

}  // namespace gramvik::test
