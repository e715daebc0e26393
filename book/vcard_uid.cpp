#include "book/vcard_uid.h"

#include <cstdint>
#include <random>

namespace folkroll {

std::string NewVCardUID() {
  // Seeded once from the system's entropy; a UID only has to be unique, not secret.
  static thread_local std::mt19937_64 generator{[] {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }()};
  std::uint64_t high = generator();
  std::uint64_t low = generator();
  high = (high & ~0xF000ULL) | 0x4000ULL;                    // version 4
  low = (low & ~(0xC0ULL << 56)) | (0x80ULL << 56);          // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string uid = "urn:uuid:";
  auto append = [&uid](std::uint64_t bits, int from, int to) {
    for (int nibble = from; nibble < to; ++nibble)
      uid += kHex[(bits >> (60 - 4 * nibble)) & 0xF];
  };
  append(high, 0, 8);
  uid += '-';
  append(high, 8, 12);
  uid += '-';
  append(high, 12, 16);
  uid += '-';
  append(low, 0, 4);
  uid += '-';
  append(low, 4, 16);
  return uid;
}

}  // namespace folkroll
